#pragma once
// The signed-in Miro session as a Cookie header, read at each call from the
// cookie mirror of the application's web profile: the cookies the profile had
// stored when it was made and every change since. The profile (and with it the
// web engine) is asked for only at the first header. Main thread.
#include "core/Miro/Transport/MiroCookie.h"
#include "core/Miro/Transport/MiroService.h"
#include "core/Miro/Transport/MiroSessionProviding.h"

#include <functional>
#include <vector>

class QWebEngineProfile;

namespace zuvo {

class WebEngineMiroSession : public MiroSessionProviding {
public:
    using ProfileSource = std::function<QWebEngineProfile*()>;

    // Without a source, the application's profile.
    explicit WebEngineMiroSession(ProfileSource profile = {}, MiroService service = MiroService::fromSettings());
    // A profile made elsewhere (tests).
    WebEngineMiroSession(QWebEngineProfile* profile, MiroService service);

    QCoro::Task<std::optional<QString>> cookieHeader() override;

    // The profile's cookies as the store holds them now (for tests; values stay
    // in memory). Makes the profile.
    std::vector<MiroCookie> cookies() const;

private:
    ProfileSource profile_;
    MiroService service_;
};

} // namespace zuvo
