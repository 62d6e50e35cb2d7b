#include "core/Model/JSON/UTF8Text.h"

namespace zuvo {

QString utf8Text(std::string_view utf8)
{
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (!utf8.starts_with(kMark))
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // Every leading mark is taken as a character; the rest then starts with
    // something else, which fromUtf8 keeps.
    qsizetype marks = 0;
    while (utf8.starts_with(kMark)) {
        utf8.remove_prefix(kMark.size());
        ++marks;
    }
    QString text(marks, QChar(0xFEFF));
    text += QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return text;
}

} // namespace zuvo
