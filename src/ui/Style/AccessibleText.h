#pragma once
// Titles, names and card texts as a screen reader receives them: plain text in
// one line. Control characters (a NUL would cut the text short on the
// accessibility bus, line breaks would split what is read as one name) become
// spaces; markup is left as the characters it is made of.
#include <QString>

namespace zuvo {

inline QString accessibleText(const QString& text)
{
    QString plain = text;
    for (QChar& c : plain)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return plain;
}

} // namespace zuvo
