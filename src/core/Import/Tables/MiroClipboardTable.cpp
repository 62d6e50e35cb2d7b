/*
 * Decides whether clipboard HTML is a table copied from Miro and, if so, reads it. The embedded
 * payload serves only as proof of origin: its widgets are checked by type, while the cells come
 * from the HTML table beside it.
 */
#include "core/Import/Tables/MiroClipboardTable.h"

#include "core/Import/Tables/HTMLTable.h"
#include "core/Import/Payload/LenientJSON.h"
#include "core/Import/Payload/MiroPayload.h"
#include "core/Model/JSON/JSONReader.h"

#include <exception>
#include <new>

namespace zuvo {

namespace {

bool isDataTableWidget(const JSONValue& widget)
{
    const JSONObject* object = widget.asObject();
    if (!object || object->empty())
        return false;
    const JSONObject* widgetData = lenient::object(object->find(QStringLiteral("widgetData")));
    if (!widgetData || widgetData->empty())
        return false;
    const QString* type = lenient::string(widgetData->find(QStringLiteral("type")));
    return type && *type == QLatin1String("data_table_widget");
}

bool holdsOnlyDataTables(const QString& html)
{
    JSONValue payload;
    try {
        payload = parseJSON(extractMiroPayload(html));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // ImportError from the envelope or the parser's error: no Miro table.
        return false;
    }
    const JSONArray* objects = lenient::array(
        lenient::member(payload.member(QStringLiteral("data")), QStringLiteral("objects")));
    // An empty list would pass the loop below without a single check, so it is refused first.
    if (!objects || objects->empty())
        return false;
    for (const JSONValue& widget : *objects) {
        // A single widget of another type, such as one copied along with a table, disqualifies the
        // whole clipboard.
        if (!isDataTableWidget(widget))
            return false;
    }
    return true;
}

} // namespace

std::optional<Table> miroClipboardTable(const QString& html)
{
    // The plain text search comes first, so base64 decoding and JSON parsing are spent only on
    // HTML that has a table tag.
    if (!html.contains(QStringLiteral("<table")) || !holdsOnlyDataTables(html))
        return std::nullopt;
    return parseHTMLTable(html);
}

} // namespace zuvo
