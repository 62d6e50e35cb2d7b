#pragma once
// The desktop's answers the backup window asks for: whether an application
// with a given identifier is installed (a ".desktop" entry of that name in the
// applications folders) and showing a folder selected in the file manager.
#include <QString>
#include <QStringList>

namespace zuvo {

// True when "<identifier>.desktop" is in one of the folders (by default the
// XDG applications folders).
bool isApplicationInstalled(const QString& identifier, const QStringList& folders = {});
// The file manager's ShowItems on the session bus; when no file manager
// answers, the folder's parent opens through the desktop's URL handler.
void revealInFileManager(const QString& path);

} // namespace zuvo
