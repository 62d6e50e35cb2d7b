#pragma once
// Conversion of one widget of a Miro clipboard payload into a board item, with
// the readers of its parts. Lenient: every member of the wrong type falls back
// to a default, and an element that is no widget becomes a "raw" item.
#include "core/Model/BoardItem.h"
#include "core/Model/ItemPosition.h"
#include "core/Model/JSONValue.h"

#include <cstdint>
#include <optional>

namespace zuvo {

// One element of the payload's "data"."objects" and its 0-based place there.
BoardItem convertMiroWidget(const JSONValue& widget, std::int64_t index);

// The readers take the member they read, or nullptr when it is missing.
ItemPosition readMiroPosition(const JSONValue* position);
std::optional<ItemSize> readMiroSize(const JSONValue& widgetData);
JSONObject readMiroStyle(const JSONValue* style);
std::optional<ConnectorEnd> readMiroConnectorEnd(const JSONValue* endpoint);
std::optional<Connector> readMiroConnector(const JSONValue& widgetData);
std::optional<ImageResource> readMiroImageResource(const JSONValue* resource);

} // namespace zuvo
