/*
 * Turns an exception into a StoreError with a text for the user. StoreError::from keeps the
 * description of the program's own errors, replaces certain SQLite failures by plain sentences
 * from userText, and passes on the what() text of everything else.
 */
#include "core/Library/SQLite/StoreError.h"

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <optional>

namespace zuvo {

namespace {

// The engine's failures a user can do something about, in words of theirs;
// none for the others, whose engine text is kept.
std::optional<QString> userText(int code)
{
    // Extended codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517
    // & 0xff gives 5, SQLITE_BUSY.
    switch (code & 0xff) {
    case SQLITE_READONLY:
        return QStringLiteral("The library cannot be changed: its file, or the folder that holds it, is read-only.");
    case SQLITE_FULL:
        return QStringLiteral("The library cannot be changed: the disk is full.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("The library is in use by another program. Try again in a moment.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("The library's file cannot be opened: it or its folder is missing or may not be used.");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Zuvo is not allowed to use the library's file.");
    default:
        return std::nullopt;
    }
}

} // namespace

StoreError StoreError::from(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const Error*>(&e))
        return StoreError(error->description());
    // An engine failure for which userText has no sentence falls through to the last line and
    // keeps its own text.
    if (const auto* engine = dynamic_cast<const SQLite::Exception*>(&e))
        if (const auto text = userText(engine->getExtendedErrorCode()))
            return StoreError(*text);
    return StoreError(QString::fromUtf8(e.what()));
}

} // namespace zuvo
