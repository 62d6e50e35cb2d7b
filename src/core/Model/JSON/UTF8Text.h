#pragma once
// Text of UTF-8 bytes with every code point kept. QString::fromUtf8 takes a
// leading U+FEFF for a byte order mark and drops it; inside JSON strings and
// keys that character is content.
#include <QString>

#include <string_view>

namespace zuvo {

QString utf8Text(std::string_view utf8);

} // namespace zuvo
