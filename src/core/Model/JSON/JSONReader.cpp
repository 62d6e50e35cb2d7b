/*
 * Parses one text through a document, which copies the view's bytes, and a reader sized to it.
 */
#include "core/Model/JSON/JSONReader.h"

#include "core/Model/JSON/OnDemandReader.h"

namespace zuvo {

JSONValue parseJSON(QByteArrayView bytes)
{
    json::OnDemandDocument document(bytes);
    json::OnDemandReader reader(static_cast<std::size_t>(bytes.size()));
    return reader.rootValue(document);
}

} // namespace zuvo
