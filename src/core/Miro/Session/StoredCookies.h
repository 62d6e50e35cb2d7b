#pragma once
// Reads the cookies that the web engine keeps on disk for a persistent profile
// (its "Cookies" SQLite file), so a session signed in before a restart is known
// before the engine has started. Read-only; the engine may have the file open.
#include "core/Miro/Transport/MiroCookie.h"

#include <QString>

#include <vector>

namespace zuvo {

// The cookie file of a profile's storage folder, or the empty text when it has none.
QString storedCookieFile(const QString& storageFolder);

// The cookies of the file, oldest first. Cookies the engine drops at start
// (session cookies, unless `keepSessionCookies`) and cookies whose value is
// stored encrypted are left out. A missing or unreadable file gives none.
std::vector<MiroCookie> readStoredCookies(const QString& file, bool keepSessionCookies);

} // namespace zuvo
