#pragma once
// A text as a screen reader gets it for an element's name: the name is read
// out each time the element is reached, so a long text gives only its
// beginning there and the rest as the element's description, which a reader
// offers on request.
#include <QString>

namespace zuvo {

struct AccessibleName {
    // The most characters (UTF-16 code units) of a text that a name holds.
    static constexpr qsizetype readableLength = 200;

    QString name;        // the text, or its beginning and an ellipsis
    QString description; // the rest from where the name stops; empty when nothing was left out

    // A text of `readableLength` or less is the name whole. A longer one is
    // cut at the last white space in the last quarter of that length, or else
    // at the last character boundary within it, never inside a character.
    static AccessibleName of(const QString& text);
};

} // namespace zuvo
