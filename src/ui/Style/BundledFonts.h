#pragma once
// The application's own font faces: the Noto Sans and Open Sans files that the
// distribution installs, registered with Qt once per process before any
// application font is used (those the system's fonts do not have already),
// and the display face chosen from them for headings across the application.
#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

namespace zuvo {

// Registers the application's font files that the system's fonts lack (at
// most once per process; safe to call from every user of an application
// font). A file that is missing or fails to register is simply not available.
void registerBundledFonts();

// The PostScript name of the display face; registers the fonts first.
QString displayFontName();

// The first name containing "roobert" (any case) whose lower-cased form ends
// with "medium"; otherwise "NotoSans-SemiBold".
QString pickDisplayFontName(const QStringList& postScriptNames);

// The PostScript names of every face in one font file (a collection gives
// several); an unreadable or malformed file gives none.
QStringList postScriptNames(const QString& fontFile);

// The registered face with this PostScript name at 12 points (callers set
// their own size), registering the fonts first; none when no registered file
// has it.
std::optional<QFont> registeredFont(const QString& postScriptName);

} // namespace zuvo
