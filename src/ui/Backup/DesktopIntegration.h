#pragma once
// The desktop's answer the backup window asks for: whether an application
// with a given identifier is installed (a ".desktop" entry of that name in the
// applications folders).
#include <QString>
#include <QStringList>

namespace zuvo {

// True when "<identifier>.desktop" is in one of the folders (by default the
// XDG applications folders).
bool isApplicationInstalled(const QString& identifier, const QStringList& folders = {});

} // namespace zuvo
