#include "ui/App/WebSideSession.h"

#include "ui/App/WebSide.h"

namespace zuvo {

WebSideSession::WebSideSession(MiroService service) : service_(std::move(service)) {}

QCoro::Task<std::optional<QString>> WebSideSession::cookieHeader()
{
    if (!session_)
        if (WebSide* side = WebSide::shared())
            session_ = side->makeSession(service_);
    // Kept for the wait, should the downloader go meanwhile.
    const std::shared_ptr<MiroSessionProviding> session = session_;
    if (!session)
        co_return std::nullopt;
    co_return co_await session->cookieHeader();
}

} // namespace zuvo
