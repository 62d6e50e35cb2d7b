/*
 * Lets a plain synchronous test use the coroutine transport: one helper aims it at the fake
 * server, one waits for a fetch and turns its result or exception into a value, and one picks the
 * error kind out of that value.
 */
#pragma once
// Helpers of the Miro tests: a transport aimed at the loopback fake, running a
// coroutine to its end, and catching what a fetch throws.
#include "core/Miro/Transport/MiroTransportError.h"
#include "core/Miro/Transport/QtNetworkMiroTransport.h"
#include "support/FakeMiroServer.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>
#include <variant>

namespace zuvo::test {

// The port is the one the running server reports, so the server must exist first.
inline MiroService fakeService(const FakeMiroServer& server)
{
    return MiroService{QStringLiteral("localhost"), server.port()};
}

inline std::shared_ptr<QtNetworkMiroTransport>
fakeTransport(const FakeMiroServer& server, std::chrono::milliseconds timeout = QtNetworkMiroTransport::defaultTimeout)
{
    return std::make_shared<QtNetworkMiroTransport>(fakeService(server), FakeMiroServer::trustedCertificates(),
                                                    timeout);
}

using FetchOutcome = std::variant<MiroResponse, MiroTransportError>;

inline FetchOutcome fetchNow(MiroTransport& transport, MiroRequest request)
{
    // Takes its inputs as parameters, not captures: a coroutine keeps its parameters in its own
    // frame.
    auto run = [](MiroTransport& t, MiroRequest r) -> QCoro::Task<FetchOutcome> {
        try {
            QCoro::Task<MiroResponse> fetching = t.fetch(std::move(r));
            co_return co_await std::move(fetching);
        } catch (const MiroTransportError& error) {
            co_return error;
        }
    };
    // Blocks the test while an event loop runs, so timers and network replies still get through.
    return QCoro::waitFor(run(transport, std::move(request)));
}

// Empty means that a response came back, whatever its HTTP status.
inline std::optional<MiroTransportError::Kind> errorKind(const FetchOutcome& outcome)
{
    if (const auto* error = std::get_if<MiroTransportError>(&outcome))
        return error->kind();
    return std::nullopt;
}

} // namespace zuvo::test
