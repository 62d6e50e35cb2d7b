/*
 * Maps the style integer under "lt" to a line kind; an empty optional equals neither 1 nor 2, so
 * it ends as straight.
 */
#include "core/Document/Layout/ConnectorLineKind.h"

#include "core/Document/Layout/JSONLookup.h"
#include "core/Model/Style/StyleValues.h"

namespace zuvo {

ConnectorLineKind connectorLineKind(const JSONObject& style)
{
    const std::optional<std::int64_t> code = styleInteger(lookupMember(style, u"lt"));
    if (code == 1)
        return ConnectorLineKind::elbow;
    if (code == 2)
        return ConnectorLineKind::curved;
    return ConnectorLineKind::straight;
}

} // namespace zuvo
