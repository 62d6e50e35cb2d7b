#pragma once
// Where the listing script finds Miro's content service: the first host among
// the page's loaded resources that matches the regional pattern, else the
// default regional host. The settings "miroRegionalHostPattern" and
// "miroRegionalHost" (or ZUVO_MIRO_REGIONAL_PATTERN / ZUVO_MIRO_REGIONAL_HOST)
// replace the defaults; the tests point both at their fake.
#include <QString>

namespace zuvo {

struct MiroListingHosts {
    QString pattern = QStringLiteral("^[a-z]{2}[0-9]*\\.miro\\.com$"); // a JavaScript regular expression
    QString defaultHost = QStringLiteral("eu.miro.com");               // host[:port]

    static MiroListingHosts fromSettings();
    bool operator==(const MiroListingHosts&) const = default;
};

} // namespace zuvo
