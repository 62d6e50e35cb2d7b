#pragma once
// What Backspace deletes before the caret. An emoji goes whole, however many
// code points it is made of: a family joined by zero-width joiners, a flag
// of two regional indicators, a keycap, a skin-tone modifier, a presentation
// selector. In any other character the last code point goes alone, as in the
// desktop's own text fields: Backspace after "e" and a combining acute takes
// the accent and leaves the "e".
#include <QStringView>

namespace zuvo {

// Where the deletion of Backspace with the caret at `caret` in `text` starts
// (the deletion ends at the caret); `caret` itself when it is at the start.
qsizetype backspaceStart(QStringView text, qsizetype caret);

} // namespace zuvo
