#pragma once
// Shows a file or folder in the desktop's file manager, for every window of the
// application: asks the session bus's org.freedesktop.FileManager1 to select
// it and, where no file manager answers there, opens the folder itself (or the
// folder that holds a file) through the desktop's URL handler. Where neither
// works, the caller says so with the alert's texts below.
#include <QString>
#include <QUrl>

#include <functional>

namespace zuvo {

struct FileManagerReveal {
    // Each returns whether it worked.
    std::function<bool(const QUrl& item)> showItems;
    std::function<bool(const QUrl& folder)> openFolder;

    // How long the file manager may take to answer before the folder is opened instead.
    static constexpr int showItemsTimeoutMs = 2000;

    // The session bus call and QDesktopServices.
    static FileManagerReveal system();

    // Tries showItems with the item; else opens the item when it is a folder,
    // or the folder holding it. False when neither worked.
    bool reveal(const QString& path) const;

    // The alert where revealing failed: its title, and a message naming what
    // could not be shown ("the board's folder") and giving its path.
    static QString failureTitle();
    static QString failureMessage(const QString& what, const QString& path);
};

} // namespace zuvo
