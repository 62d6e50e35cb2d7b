#pragma once
// How far the images of the board being completed have come.
#include <QString>

namespace zuvo {

struct MiroImageProgress {
    QString title; // the board's title
    int done = 0;  // on disk, or finished downloading either way
    int total = 0; // distinct images of the board

    bool operator==(const MiroImageProgress&) const = default;
};

} // namespace zuvo
