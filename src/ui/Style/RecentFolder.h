#pragma once
// Where a file dialog opens: the folder the user last picked something in, by
// any dialog of the application (the import's folder picker, "Save a Copy…"),
// kept in the settings across starts, while the folder exists; else the home
// folder.
#include <QString>

namespace zuvo {

struct RecentFolder {
    RecentFolder() = delete;

    // The folder to open a dialog in.
    static QString start();
    // Remembers `folder` (an absolute path) as the one the next dialog opens in.
    static void remember(const QString& folder);
    // Forgets the remembered folder (for tests).
    static void forget();
};

} // namespace zuvo
