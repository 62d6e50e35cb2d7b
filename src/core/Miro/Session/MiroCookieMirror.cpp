/*
 * Matches cookies by name, domain and path, ignoring the value, so a cookie can be removed or
 * replaced although its value differs from the held one.
 */
#include "core/Miro/Session/MiroCookieMirror.h"

#include <algorithm>

namespace zuvo {

namespace {

bool sameCookie(const MiroCookie& a, const MiroCookie& b)
{
    return a.name == b.name && a.domain == b.domain && a.path == b.path;
}

} // namespace

void MiroCookieMirror::add(MiroCookie cookie)
{
    remove(cookie);
    cookies_.push_back(std::move(cookie));
}

void MiroCookieMirror::remove(const MiroCookie& cookie)
{
    std::erase_if(cookies_, [&](const MiroCookie& held) { return sameCookie(held, cookie); });
}

} // namespace zuvo
