#pragma once
// What the web profile's cookie store holds, kept beside it: the cookies the
// profile had stored on disk when it was made, then every cookie the store adds
// or removes while it runs. The engine's store cannot be asked for all its
// cookies, so this copy is what the session reads. Main thread.
#include "core/Miro/Transport/MiroCookie.h"

#include <vector>

namespace zuvo {

class MiroCookieMirror {
public:
    MiroCookieMirror() = default;
    // Starts from the cookies read from the profile's store on disk.
    explicit MiroCookieMirror(std::vector<MiroCookie> stored) : cookies_(std::move(stored)) {}

    // A cookie with the name, domain and path of one already held replaces it
    // and moves to the end, as the store orders a rewritten cookie.
    void add(MiroCookie cookie);
    void remove(const MiroCookie& cookie);

    // In store order.
    const std::vector<MiroCookie>& cookies() const { return cookies_; }

private:
    std::vector<MiroCookie> cookies_;
};

} // namespace zuvo
