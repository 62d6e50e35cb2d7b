#pragma once
// Earlier builds kept the library one folder too deep, in "Zuvo/Zuvo" of the
// data location (organisation and application name both "Zuvo"). At start-up
// such a library is moved up into the data folder, where it is looked for now.
#include <QString>

namespace zuvo {

// `dataFolder` is the folder that holds "Boards" and "Library.sqlite". When it
// holds neither and its "Zuvo" subfolder holds either, they are moved up
// (the boards first, so that a store is never without its boards); the
// emptied subfolder goes. Any other case changes nothing: a library already
// in the data folder is opened as it is and the doubled one stays on disk.
// A move that fails leaves that entry where it was. Returns whether anything moved.
bool moveDoubledDataFolder(const QString& dataFolder);

} // namespace zuvo
