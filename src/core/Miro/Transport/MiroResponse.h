#pragma once
// One completed HTTP exchange with Miro or an image host: the final status, the
// body (empty when it was streamed into a file) and the Content-Type as sent.
#include <QByteArray>
#include <QString>

#include <optional>

namespace zuvo {

struct MiroResponse {
    int status = 0;
    QByteArray data;
    std::optional<QString> contentType;
    // The number of body bytes received (also when they went to a file).
    qint64 bodySize = 0;

    // True when the content type starts "image/" or the body is image data Qt
    // can read or an SVG document; never for an empty body or an HTML page
    // (servers label error pages image/png).
    bool isImage() const;

    bool operator==(const MiroResponse&) const = default;
};

} // namespace zuvo
