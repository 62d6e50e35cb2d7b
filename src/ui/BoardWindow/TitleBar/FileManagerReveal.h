#pragma once
// Shows a file or folder in the desktop's file manager: asks the session bus's
// org.freedesktop.FileManager1 to select it and, where no file manager answers
// there, opens the folder that holds it.
#include <QString>
#include <QUrl>

#include <functional>

namespace zuvo {

struct FileManagerReveal {
    // Each returns whether it worked.
    std::function<bool(const QUrl& item)> showItems;
    std::function<bool(const QUrl& folder)> openFolder;

    // The session bus call and QDesktopServices.
    static FileManagerReveal system();

    // Tries showItems with the item; else opens its parent folder.
    bool reveal(const QString& path) const;
};

} // namespace zuvo
