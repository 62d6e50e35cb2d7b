#pragma once
// Tooltips guess whether their text is markup. A title, a name or a board's
// text must show exactly as written, line breaks included, so it is escaped
// and handed over as markup that keeps its white space.
#include <QString>

namespace zuvo {

inline QString plainTextToolTip(const QString& text)
{
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace zuvo
