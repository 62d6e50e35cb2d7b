#pragma once
// How a connector's line runs between its ends.
#include "core/Model/JSONValue.h"

namespace zuvo {

enum class ConnectorLineKind { straight, elbow, curved };

// The line kind of a connector's style key "lt": its integer part 1 is elbow,
// 2 curved; anything else (missing, not a number, not finite) is straight.
ConnectorLineKind connectorLineKind(const JSONObject& style);

} // namespace zuvo
