#pragma once
// Parses JSON text (UTF-8) into a JSONValue with simdjson. Numbers outside the
// range of a double and nesting deeper than kMaxJSONDepth fail with a path.
#include "core/Model/JSON/CodingError.h"
#include "core/Model/JSONValue.h"

#include <QByteArrayView>

namespace zuvo {

inline constexpr int kMaxJSONDepth = 512;

// Throws DecodingError.
JSONValue parseJSON(QByteArrayView bytes);

} // namespace zuvo
