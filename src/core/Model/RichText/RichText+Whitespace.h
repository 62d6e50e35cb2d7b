#pragma once
// White-space trimming shared by the rich-text reader's tag and style handling.
#include <QChar>
#include <QStringView>

namespace zuvo::richtext {

// Spaces of every kind and tabs, but no line breaks.
inline bool isInlineSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

inline QStringView trimInlineSpace(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isInlineSpace(text[begin]))
        ++begin;
    while (end > begin && isInlineSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace zuvo::richtext
