#pragma once
// What Backspace deletes before the caret. An emoji goes whole, however many
// code points it is made of: a family joined by zero-width joiners, a flag
// of two regional indicators, a keycap, a skin-tone modifier, a presentation
// selector. In any other character the last code point goes alone, as in the
// desktop's own text fields: Backspace after "e" and a combining acute takes
// the accent and leaves the "e".
#include <QStringView>

#include <optional>

namespace zuvo {

// Where the deletion of Backspace with the caret at `caret` in `text` starts
// (it ends at the caret) when it deletes an emoji of more than one code
// point; none when it deletes one code point or nothing, as the text views'
// and fields' own Backspace does.
std::optional<qsizetype> emojiBackspaceStart(QStringView text, qsizetype caret);

} // namespace zuvo
