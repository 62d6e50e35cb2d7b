#pragma once
// The font size of a sticky note's text. A note without its own size has its
// text sized to fill the note (the largest whole size from 6 to 64 that
// fits); a note with a size keeps it unless the text would overflow, and then
// takes the largest whole size up to it that fits. Text fits when its wrapped
// height stays within the note (inset 10 points on every side) and no word is
// wider than the note, since words are never broken to fit.
#include "core/Document/Layout/ItemLayout.h"
#include "core/Model/Items/ResolvedStyle.h"
#include "core/Model/RichText/TextRun.h"
#include "ui/Canvas/Text/SharedTextRuns.h"

#include <QString>

#include <vector>

namespace zuvo {

struct StyledText;
struct TextLines;

struct StickyTextFit {
    StickyTextFit() = delete;

    // What the size is chosen from: the note's layout (size and scale), its
    // resolved style and its text (the plain text is used when there are no runs).
    struct Content {
        const ItemLayout& layout;
        const ResolvedStyle& style;
        const QString& text;
        const SharedTextRuns& runs;
    };

    // Words are the pieces of the text between these UTF-16 characters.
    static constexpr char16_t breakCharacters[] = {u' ', u'\t', u'\n', u'\r', 0x2028, 0x2029};
    static bool isBreakCharacter(char16_t c);

    // In points at zoom 1: a whole number from 6 to 64 for a self-sizing note;
    // for a note with a size, that size when the text fits, else a whole number
    // from 6 up to it. A size that is not finite counts as no size; a size
    // outside 1…1000 points is clamped first. Runs that continue (the
    // beginning of a text longer than the note shows) fit at no size: 6.
    static double fitFontSize(const Content& content);

    // Whether the text at `fontSize` fits a box of `width` by `height` text points.
    static bool fits(const Content& content, double fontSize, double width, double height);

    // Whether no word of the string is wider than `width` on a line of its
    // own; `wrapped` is the string's wrapped layout at that width, whole (the
    // check looks only at the text of its lines). Only words
    // that the layout breaks inside, or that sit on a line wider than `width`,
    // are measured alone: wrapping at word boundaries breaks a word only when
    // it is too wide for a line or has a break opportunity of its own (a
    // hyphen, between ideographs), and a line overflows only when it holds a
    // piece that cannot be broken at all.
    static bool wordsFit(const StyledText& text, const TextLines& wrapped, double width);
};

} // namespace zuvo
