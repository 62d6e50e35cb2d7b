#pragma once
// Tooltips guess whether their text is markup; a title or name from the user
// must show as it is, so it is escaped and marked as rich text explicitly.
#include <QString>

namespace zuvo {

inline QString plainToolTip(const QString& text)
{
    return QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>");
}

} // namespace zuvo
