/*
 * Turns one widget of the payload's JSON into a board item. convertMiroWidget settles the ids,
 * then fills the item from its typed widget data through the part readers, or keeps the whole
 * element as a raw item when that data is unusable. The readers chain lookups that pass a null
 * pointer along, so a missing or wrongly typed member ends in a default or an empty optional
 * rather than an error.
 */
#include "core/Import/Payload/MiroWidget.h"

#include "core/Import/Payload/LenientJSON.h"
#include "core/Model/JSON/JSONReader.h"

#include <exception>
#include <new>

namespace zuvo {

namespace {

// A null value gives null, so calls can be nested: at(at(&data, "scale"), "scale") needs no check
// between the levels.
const JSONValue* at(const JSONValue* value, const char* key)
{
    return lenient::member(value, QString::fromLatin1(key));
}

double numberOr(const JSONValue* value, double fallback) { return lenient::number(value).value_or(fallback); }

// The fraction is dropped, so 7.9 reads as 7; a text such as "7" or a number beyond 64 bits gives
// the fallback.
std::int64_t integerOr(const JSONValue* value, std::int64_t fallback)
{
    return lenient::integer(value).value_or(fallback);
}

// The widget data of a typed widget: its "widgetData" object holds a text
// "type" and a "json" member of any JSON type.
struct TypedWidget {
    QString type;
    // Points into the widget's JSON, so a TypedWidget must not outlive the widget it was read
    // from.
    const JSONValue* data;
};

std::optional<TypedWidget> typedWidget(const JSONValue& widget)
{
    const JSONValue* widgetData = widget.member(QStringLiteral("widgetData"));
    const QString* type = lenient::string(at(widgetData, "type"));
    const JSONValue* data = at(widgetData, "json");
    // Only the presence of "json" is tested. A "json" that is, say, a number still makes a typed
    // widget, and its readers then fall back to their defaults.
    if (!type || !data)
        return std::nullopt;
    return TypedWidget{*type, data};
}

std::optional<QString> widgetText(const JSONValue& data)
{
    // A "text" that is a string wins even when it is empty; "html" is asked only when "text" is
    // missing or of another type.
    if (auto text = lenient::optionalString(data.member(QStringLiteral("text"))))
        return text;
    return lenient::optionalString(data.member(QStringLiteral("html")));
}

void fillTyped(BoardItem& item, const TypedWidget& typed)
{
    const JSONValue& data = *typed.data;
    item.setKindName(typed.type);
    item.parent = lenient::integer(at(at(&data, "_parent"), "index"));
    item.position = readMiroPosition(at(&data, "_position"));
    item.size = readMiroSize(data);
    // Rotation and scale each sit in an object of the same name. The defaults, 0 and 1, leave an
    // item unturned and at its own size.
    item.rotation = numberOr(at(at(&data, "rotation"), "rotation"), 0);
    item.scale = numberOr(at(at(&data, "scale"), "scale"), 1);
    item.text = widgetText(data);
    item.style = readMiroStyle(at(&data, "style"));
    // Nothing else in this function sets the kind, so setKindName has to run before the two tests
    // of it.
    if (item.kind == ItemKind::line)
        item.connector = readMiroConnector(data);
    if (item.kind == ItemKind::image)
        item.image = readMiroImageResource(at(&data, "resource"));
    item.source = data;
}

// An element without usable widget data: kept whole, its kind naming its
// top-level "type" when it has one.
void fillRaw(BoardItem& item, const JSONValue& widget)
{
    const JSONValue* type = widget.member(QStringLiteral("type"));
    // A type of 14 gives "raw:14", a type that is no usable integer gives "raw:-1", and a missing
    // type gives plain "raw".
    item.setKindName(type ? QStringLiteral("raw:%1").arg(lenient::integer(type).value_or(-1)) : QStringLiteral("raw"));
    item.text = lenient::optionalString(widget.member(QStringLiteral("text")));
    item.source = widget;
}

} // namespace

BoardItem convertMiroWidget(const JSONValue& widget, std::int64_t index)
{
    BoardItem item;
    // The fallback index can equal the explicit id of another widget: the element at place 3
    // without an id clashes with one whose id is 3. decodeMiroPayload settles such clashes once
    // all widgets are converted.
    item.id = integerOr(widget.member(QStringLiteral("id")), index);
    item.miroID = lenient::optionalString(widget.member(QStringLiteral("initialId"))).value_or(QString());
    if (const auto typed = typedWidget(widget))
        fillTyped(item, *typed);
    else
        fillRaw(item, widget);
    return item;
}

ItemPosition readMiroPosition(const JSONValue* position)
{
    const QString* schema = lenient::string(at(position, "schema"));
    // Without a schema the offsets have no known meaning, so they are not read at all. An unknown
    // schema ends the same way at the bottom.
    if (!schema)
        return ItemPosition::None{};
    const JSONValue* offset = at(position, "offsetPx");
    // Each coordinate falls back on its own: an offset with only x = 40 gives (40, 0).
    const double x = numberOr(at(offset, "x"), 0);
    const double y = numberOr(at(offset, "y"), 0);
    if (*schema == QLatin1String("canvasOffsetPx"))
        return ItemPosition::Canvas{x, y};
    if (*schema == QLatin1String("parentOffsetPx"))
        return ItemPosition::Parent{x, y, lenient::optionalString(at(position, "containerType"))};
    if (*schema == QLatin1String("gridOffsetPx"))
        return ItemPosition::Grid{integerOr(at(position, "row"), 0), integerOr(at(position, "column"), 0), x, y};
    // This form is placed by its two integers alone; an offset in the JSON is dropped here.
    if (*schema == QLatin1String("stringIndex2dPosition"))
        return ItemPosition::StringIndex{integerOr(at(position, "refId"), 0),
                                         integerOr(at(position, "stringIndex"), 0)};
    return ItemPosition::None{};
}

std::optional<ItemSize> readMiroSize(const JSONValue& widgetData)
{
    const JSONValue* size = widgetData.member(QStringLiteral("size"));
    const auto width = lenient::number(at(size, "width"));
    const auto height = lenient::number(at(size, "height"));
    // A size needs both numbers, so a width without a height gives none. Zero and negative numbers
    // are passed on as they are.
    if (!width || !height)
        return std::nullopt;
    return ItemSize{*width, *height};
}

// The style comes either as an object or as a string that itself holds JSON text; both give the
// same kind of object, and anything else gives an empty one.
JSONObject readMiroStyle(const JSONValue* style)
{
    if (const JSONObject* object = lenient::object(style))
        return *object;
    const QString* text = lenient::string(style);
    if (!text)
        return {};
    try {
        const JSONValue parsed = parseJSON(text->toUtf8());
        if (const JSONObject* object = parsed.asObject())
            return *object;
    } catch (const std::bad_alloc&) {
        // Running out of memory says nothing about the style text, so it is passed on. This
        // handler must stay before the one for std::exception, which is a base of bad_alloc and
        // would swallow it.
        throw;
    } catch (const std::exception&) {
        // A style text that is not JSON gives an empty style.
    }
    return {};
}

std::optional<ConnectorEnd> readMiroConnectorEnd(const JSONValue* endpoint)
{
    if (!endpoint)
        return std::nullopt;
    ConnectorEnd end;
    const auto attached = lenient::integer(at(endpoint, "widgetIndex"));
    // A negative index counts as not attached, so the end then depends on its point: -1 with the
    // point (10, 20) gives a free end, -1 with only an x gives none.
    if (attached && *attached >= 0)
        end.attachedItem = attached;
    const JSONValue* point = at(endpoint, "point");
    end.x = lenient::number(at(point, "x"));
    end.y = lenient::number(at(point, "y"));
    // An attached end may lack one or both coordinates; a free end needs both, since nothing else
    // would place it.
    if (!end.attachedItem && (!end.x || !end.y))
        return std::nullopt;
    return end;
}

std::optional<Connector> readMiroConnector(const JSONValue& widgetData)
{
    auto start = readMiroConnectorEnd(widgetData.member(QStringLiteral("primary")));
    auto end = readMiroConnectorEnd(widgetData.member(QStringLiteral("secondary")));
    // One unreadable end drops the whole connector, waypoints and captions included; the item
    // itself stays a line without a connector.
    if (!start || !end)
        return std::nullopt;
    Connector connector{*start, *end, {}, {}};
    if (const JSONArray* points = lenient::array(widgetData.member(QStringLiteral("points"))))
        connector.waypoints = *points;
    if (const JSONArray* captions = lenient::array(at(widgetData.member(QStringLiteral("line")), "captions")))
        connector.captions = *captions;
    return connector;
}

std::optional<ImageResource> readMiroImageResource(const JSONValue* resource)
{
    const QString* id = lenient::string(at(resource, "id"));
    // The id is the one member an image resource cannot do without; the others fall back
    // separately.
    if (!id)
        return std::nullopt;
    ImageResource image;
    image.resourceID = *id;
    image.boardID = lenient::optionalString(at(resource, "boardId")).value_or(QString());
    image.name = lenient::optionalString(at(resource, "name"));
    image.width = lenient::number(at(resource, "width"));
    image.height = lenient::number(at(resource, "height"));
    return image;
}

} // namespace zuvo
