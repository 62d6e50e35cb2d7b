#pragma once
// The web session of the downloads, made by the web side at the first header
// asked for: until a download needs the session, no web engine loads. Without
// a web side there is no session, so the download asks for a sign-in.
#include "core/Miro/Transport/MiroService.h"
#include "core/Miro/Transport/MiroSessionProviding.h"

#include <memory>

namespace zuvo {

class WebSideSession final : public MiroSessionProviding {
public:
    explicit WebSideSession(MiroService service);

    QCoro::Task<std::optional<QString>> cookieHeader() override;

private:
    MiroService service_;
    std::shared_ptr<MiroSessionProviding> session_;
};

} // namespace zuvo
