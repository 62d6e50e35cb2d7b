#pragma once
// Gives the signed-in Miro session as the value of a Cookie header; none means
// the user is not signed in. Never fails.
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace zuvo {

class MiroSessionProviding {
public:
    virtual ~MiroSessionProviding() = default;
    virtual QCoro::Task<std::optional<QString>> cookieHeader() = 0;
};

} // namespace zuvo
