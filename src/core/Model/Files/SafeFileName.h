#pragma once
// File names that come from board data or callers are used only when they are
// one plain path component, so that no name can reach outside its folder.
#include <QString>

namespace zuvo {

// Not empty, not "." or "..", and free of "/", "\" and NUL.
bool isPlainFileName(const QString& name);
// Throws FileError naming the refused name.
void requirePlainFileName(const QString& name);

} // namespace zuvo
