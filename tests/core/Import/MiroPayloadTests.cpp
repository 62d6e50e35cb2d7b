/*
 * Pins the conversion of Miro's clipboard JSON into a Board. decodeMiroPayload first needs valid
 * JSON with an objects array, then checks the version, then turns each array element into one item
 * in the same order. A fault in the whole payload throws an ImportError, whereas a wrong or
 * missing member inside a widget falls back to a default or is left out. Ids are settled across
 * the whole board so that no two items share one. Most tests feed JSON text; convertMiroWidget and
 * the small readers are called directly for null pointers and for numbers that JSON cannot write.
 */
#include "support/ItemKindPrinting.h"
#include "support/MalformedJSON.h"
#include "support/MiroClipboardFixture.h"

#include "core/Import/ImportError.h"
#include "core/Import/Payload/MiroPayload.h"
#include "core/Import/Payload/MiroWidget.h"
#include "core/Model/JSON/JSONReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>

using namespace zuvo;
using zuvo::test::miroPayload;

namespace {

// The title is handed in by the caller and is not read from the payload.
Board decode(QByteArrayView payload, const QString& title = QString()) { return decodeMiroPayload(payload, title); }

// No value means that the payload converted; the board itself is dropped.
std::optional<ImportError> decodingError(QByteArrayView payload)
{
    try {
        decode(payload);
    } catch (const ImportError& error) {
        return error;
    }
    return std::nullopt;
}

// The single item of a payload holding one widget.
BoardItem single(QByteArrayView widgetJSON)
{
    // ASSERT macros need a function that returns void, so a wrong count is only recorded here, and
    // the empty item below keeps front() from being called on an empty list.
    const Board board = decode(miroPayload(QByteArray("[") + widgetJSON.toByteArray() + "]"));
    EXPECT_EQ(board.items.size(), 1u);
    return board.items.empty() ? BoardItem{} : board.items.front();
}

// A typed widget of the kind with the given widget data.
BoardItem typed(const char* kind, QByteArrayView dataJSON)
{
    // The kind goes into the JSON unescaped. The data may be any JSON value, not just an object.
    return single(QByteArray(R"({"widgetData":{"type":")") + kind + R"(","json":)" + dataJSON.toByteArray() + "}}");
}

JSONValue parsed(const char* json) { return parseJSON(QByteArrayView(json)); }

// A board as Miro copies it: one widget of every kind the canvas draws, with
// children of a frame and of a grid, an image and a connector between items.
const char* const kMixedBoard = R"([
 {"initialId":"345876450000001","widgetData":{"type":"sticker","json":{
   "_position":{"schema":"canvasOffsetPx","offsetPx":{"x":100.5,"y":-20}},
   "size":{"width":199,"height":228},"scale":{"scale":0.5},"rotation":{"rotation":15},
   "text":"<p>Buy <strong>milk</strong></p>","style":"{\"sbc\":\"#fff9b1\",\"fs\":14}"}}},
 {"initialId":"345876450000002","widgetData":{"type":"shape","json":{
   "_position":{"schema":"canvasOffsetPx","offsetPx":{"x":0,"y":0}},
   "size":{"width":120,"height":60},"html":"<p>Box</p>","style":{"st":"3","bc":"#ff0000"}}}},
 {"initialId":"345876450000003","widgetData":{"type":"text","json":{
   "_parent":{"index":3},"_position":{"schema":"parentOffsetPx","offsetPx":{"x":10,"y":20},"containerType":"frame"},
   "text":""}}},
 {"initialId":"345876450000004","widgetData":{"type":"frame","json":{
   "_position":{"schema":"canvasOffsetPx","offsetPx":{"x":500,"y":500}},
   "size":{"width":800,"height":600},"text":"Frame 1"}}},
 {"initialId":"345876450000005","widgetData":{"type":"image","json":{
   "_parent":{"index":3},"_position":{"schema":"parentOffsetPx","offsetPx":{"x":100,"y":100}},
   "size":{"width":300,"height":200},
   "resource":{"id":"3458764512345678","boardId":"","name":"photo.png","width":1200,"height":800}}}},
 {"initialId":"345876450000006","widgetData":{"type":"line","json":{
   "primary":{"widgetIndex":0,"point":{"x":1,"y":0.5}},
   "secondary":{"point":{"x":300,"y":-40}},
   "points":[{"x":150,"y":10}],"line":{"captions":[{"text":"<p>yes</p>","position":0.5}]},
   "style":{"lt":"1"}}}},
 {"initialId":"345876450000007","widgetData":{"type":"grid","json":{
   "_position":{"schema":"canvasOffsetPx","offsetPx":{"x":-300,"y":0}},"size":{"width":200,"height":80},
   "gridRoot":{"columnsOrder":["c1","c2"],"rowsOrder":["r1"],
     "columns":{"c1":{"size":100},"c2":{"size":100}},"rows":{"r1":{"size":80}}}}}},
 {"initialId":"345876450000008","widgetData":{"type":"grid_text","json":{
   "_parent":{"index":6},"_position":{"schema":"gridOffsetPx","row":0,"column":1,"offsetPx":{"x":50,"y":40}},
   "html":"<p>cell</p>"}}},
 {"initialId":"345876450000009","widgetData":{"type":"data_table_widget","json":{
   "_position":{"schema":"stringIndex2dPosition","refId":4,"stringIndex":2},"title":"Tasks"}}}
])";

} // namespace

TEST(MiroPayload, ConvertsEveryWidgetKindOfAMixedBoard)
{
    // The second argument of the fixture is the board id, which comes back unchanged as
    // sourceBoardID.
    const Board board = decode(miroPayload(kMixedBoard, "uXjVboard="), QStringLiteral("Roadmap"));
    EXPECT_EQ(board.schemaVersion, 1);
    EXPECT_EQ(board.sourceBoardID, QStringLiteral("uXjVboard="));
    EXPECT_EQ(board.title, QStringLiteral("Roadmap"));
    // The payload has nothing to fill these fields with, so they stay empty.
    EXPECT_FALSE(board.team || board.sourceParentID || board.createdAt || board.lastModifiedAt);
    ASSERT_EQ(board.items.size(), 9u);
    // None of the widgets has an "id", so each item takes its place in the array as its id. The
    // last digit of each initialId is that place plus one.
    for (std::size_t i = 0; i < board.items.size(); ++i) {
        EXPECT_EQ(board.items[i].id, static_cast<std::int64_t>(i));
        EXPECT_EQ(board.items[i].miroID, QStringLiteral("34587645000000%1").arg(i + 1));
    }

    const BoardItem& sticker = board.items[0];
    EXPECT_EQ(sticker.kind, ItemKind::sticker);
    EXPECT_EQ(sticker.position, ItemPosition::canvas(100.5, -20));
    EXPECT_EQ(sticker.size, (ItemSize{199, 228}));
    EXPECT_EQ(sticker.rotation, 15);
    EXPECT_EQ(sticker.scale, 0.5);
    EXPECT_EQ(sticker.text, QStringLiteral("<p>Buy <strong>milk</strong></p>"));
    // The sticker's style is a string that itself holds JSON, while the shape's is a plain object;
    // both end up as the same kind of object.
    EXPECT_EQ(sticker.style, (JSONObject{{"sbc", "#fff9b1"}, {"fs", 14}}));
    EXPECT_FALSE(sticker.parent || sticker.connector || sticker.image);
    // The source keeps the widget's data as it came, beside the fields read from it.
    EXPECT_EQ(*sticker.source.member(QStringLiteral("text")), JSONValue("<p>Buy <strong>milk</strong></p>"));

    const BoardItem& shape = board.items[1];
    EXPECT_EQ(shape.kind, ItemKind::shape);
    // The shape has no "text" member, so its "html" is used.
    EXPECT_EQ(shape.text, QStringLiteral("<p>Box</p>"));
    EXPECT_EQ(shape.style, (JSONObject{{"st", "3"}, {"bc", "#ff0000"}}));
    // Without rotation and scale members an item is unturned and at scale 1.
    EXPECT_EQ(shape.rotation, 0);
    EXPECT_EQ(shape.scale, 1);

    const BoardItem& text = board.items[2];
    // The text stands before its frame in the array, so a parent may point forward to an item not
    // converted yet.
    EXPECT_EQ(text.parent, 3);
    EXPECT_EQ(text.position, ItemPosition::parent(10, 20, QStringLiteral("frame")));
    // An empty text is a value of its own and differs from no text, which is an empty optional.
    EXPECT_EQ(text.text, QString());
    EXPECT_FALSE(text.size);

    EXPECT_EQ(board.items[3].kind, ItemKind::frame);
    EXPECT_EQ(board.items[3].text, QStringLiteral("Frame 1"));

    const BoardItem& image = board.items[4];
    EXPECT_EQ(image.parent, 3);
    ASSERT_TRUE(image.image);
    EXPECT_EQ(*image.image, (ImageResource{"3458764512345678", "", QStringLiteral("photo.png"), 1200.0, 800.0}));

    const BoardItem& line = board.items[5];
    ASSERT_TRUE(line.connector);
    // The fields are x, y and the attached item. The start is attached to item 0, and its point is
    // kept as well; the end is a free point.
    EXPECT_EQ(line.connector->start, (ConnectorEnd{1.0, 0.5, 0}));
    EXPECT_EQ(line.connector->end, (ConnectorEnd{300.0, -40.0, std::nullopt}));
    // Waypoints and captions stay raw JSON and are not turned into types of their own.
    EXPECT_EQ(line.connector->waypoints, (JSONArray{JSONObject{{"x", 150}, {"y", 10}}}));
    EXPECT_EQ(line.connector->captions, (JSONArray{JSONObject{{"text", "<p>yes</p>"}, {"position", 0.5}}}));
    // The line has no position member, so its place is known from its ends alone.
    EXPECT_EQ(line.position, ItemPosition());
    EXPECT_EQ(line.style, (JSONObject{{"lt", "1"}}));

    const BoardItem& grid = board.items[6];
    EXPECT_EQ(grid.kind, ItemKind::grid);
    // The grid's columns and rows are checked in the source, where their order and sizes stay
    // available.
    EXPECT_TRUE(grid.source.member(QStringLiteral("gridRoot")));
    const BoardItem& cell = board.items[7];
    EXPECT_EQ(cell.parent, 6);
    // The order is row, column, then the x and y offset within the cell.
    EXPECT_EQ(cell.position, (ItemPosition::Grid{0, 1, 50, 40}));
    EXPECT_EQ(cell.text, QStringLiteral("<p>cell</p>"));

    const BoardItem& table = board.items[8];
    // The item keeps the type name it came with, so the widget can still be told apart.
    EXPECT_EQ(table.kindName(), "data_table_widget");
    EXPECT_EQ(table.position, (ItemPosition::StringIndex{4, 2}));
    // For a typed widget the source is the "json" member alone; the type and the initialId around
    // it are not part of it.
    EXPECT_EQ(table.source,
              parsed(R"({"_position":{"schema":"stringIndex2dPosition","refId":4,"stringIndex":2},"title":"Tasks"})"));
}

TEST(MiroPayload, TopLevelFailures)
{
    // The version is cut toward zero: -1.5 is reported as -1, and 2.5 passes as 2. A version that
    // is a string, null or absent is not checked. A number too large for an integer gives
    // invalidJSON, since there is no version to report.
    const struct {
        const char* payload;
        std::optional<ImportError> expected;
    } cases[] = {
        {"", ImportError::invalidJSON()},
        {"not json", ImportError::invalidJSON()},
        {R"({"data":{"objects":[]})", ImportError::invalidJSON()},
        {"[]", ImportError::invalidJSON()},
        {R"({"version":2})", ImportError::invalidJSON()},
        {R"({"data":[]})", ImportError::invalidJSON()},
        {R"({"data":{"objects":{}}})", ImportError::invalidJSON()},
        {R"({"data":{"Objects":[]}})", ImportError::invalidJSON()},
        // The objects check comes before the version check.
        {R"({"version":3})", ImportError::invalidJSON()},
        {R"({"version":3,"data":{"objects":[]}})", ImportError::unsupportedVersion(3)},
        {R"({"version":-1.5,"data":{"objects":[]}})", ImportError::unsupportedVersion(-1)},
        {R"({"version":1e300,"data":{"objects":[]}})", ImportError::invalidJSON()},
        {R"({"version":1e400,"data":{"objects":[]}})", ImportError::invalidJSON()},
        {R"({"version":2.5,"data":{"objects":[]}})", std::nullopt},
        {R"({"version":"3","data":{"objects":[]}})", std::nullopt},
        {R"({"version":null,"data":{"objects":[]}})", std::nullopt},
        {R"({"data":{"objects":[]}})", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodingError(QByteArrayView(c.payload)), c.expected) << c.payload;
}

TEST(MiroPayload, PayloadsThatAreNotJSONConvertNothing)
{
    const QByteArray before = R"({"version":2,"boardId":"uXjV=","data":{"objects":[{"id":1,"type":"x")";
    const QByteArray after = R"(,"widgetData":{"type":"sticker","json":{}}}]}})";
    // The unbroken text must convert first, so that the errors below come from the inserted faults
    // and not from the two halves.
    ASSERT_EQ(decode(before + after).items.size(), 1u);
    for (const auto& [fault, payload] : test::malformedVariants(before, after))
        EXPECT_EQ(decodingError(payload), ImportError::invalidJSON()) << fault;
}

TEST(MiroPayload, BoardWithoutWidgetsOrBoardID)
{
    const Board empty = decode(QByteArrayView(R"({"data":{"objects":[]}})"), QStringLiteral("T"));
    EXPECT_TRUE(empty.items.empty());
    EXPECT_EQ(empty.sourceBoardID, QString());
    // A board id of the wrong type counts as missing and is not an error.
    EXPECT_EQ(decode(QByteArrayView(R"({"boardId":7,"data":{"objects":[]}})")).sourceBoardID, QString());
}

TEST(MiroPayload, EmptyClipboardBlockIsInvalidJSON)
{
    // Taking out the empty block succeeds; it is the decoding of its zero bytes that throws.
    EXPECT_EQ(decodingError(extractMiroPayload(QStringLiteral("miro-data-v1)(/miro-data-v1"))),
              ImportError::invalidJSON());
}

TEST(MiroPayload, ItemIDsComeFromTheWidgetOrItsPlace)
{
    // Fractions are cut toward zero, so 7.9 gives 7 and -1.5 gives -1. The string "5" is not a
    // number, so that widget takes its place, 1. The fresh id at the end is 8, one past the
    // highest id in use.
    const Board board = decode(
        miroPayload(R"([{}, {"id":"5"}, {}, {"id":7.9}, {"id":-1.5}, {"id":1e300}, {"id":9.3e18}, {"id":-9.3e18}])"));
    std::vector<std::int64_t> ids;
    for (const BoardItem& item : board.items)
        ids.push_back(item.id);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{0, 1, 2, 7, -1, 5, 6, 8}))
        << "out-of-range ids fall back to the widget's place; the last place, 7, is taken by id 7.9, "
           "so that widget gets a fresh id";
}

TEST(MiroPayload, RawItemsForElementsWithoutUsableWidgetData)
{
    // Widget data needs both a string type and a "json" member; otherwise the element is kept raw
    // and its own "type" names it. No type gives "raw", a number is cut to an integer, so 14.7
    // gives "raw:14", and a type that is no usable number gives "raw:-1".
    const struct {
        const char* element;
        const char* kind;
    } cases[] = {
        {R"({"text":"hi"})", "raw"},
        {R"({"type":14})", "raw:14"},
        {R"({"type":14.7})", "raw:14"},
        {R"({"type":-3})", "raw:-3"},
        {R"({"type":"sticker"})", "raw:-1"},
        {R"({"type":1e300})", "raw:-1"},
        {R"({"type":null})", "raw:-1"},
        {R"({"widgetData":{"type":"sticker"}})", "raw"},
        {R"({"widgetData":{"type":5,"json":{}}})", "raw"},
        {R"({"widgetData":"sticker","type":2})", "raw:2"},
        {"5", "raw"},
        {R"("sticker")", "raw"},
        {"null", "raw"},
        {"[1,2]", "raw"},
    };
    for (const auto& c : cases) {
        const BoardItem item = single(c.element);
        EXPECT_EQ(item.kind, ItemKind::other) << c.element;
        EXPECT_EQ(item.kindName(), QString::fromLatin1(c.kind)) << c.element;
        // The whole element is kept here, not just a part as for typed widgets, so nothing of an
        // unreadable one is lost.
        EXPECT_EQ(item.source, parsed(c.element)) << c.element;
        EXPECT_EQ(item.position, ItemPosition()) << c.element;
        EXPECT_FALSE(item.parent || item.size || item.connector || item.image) << c.element;
        EXPECT_TRUE(item.style.empty()) << c.element;
        EXPECT_EQ(item.rotation, 0);
        EXPECT_EQ(item.scale, 1);
    }
    // The text and the initialId are still taken from the element itself.
    EXPECT_EQ(single(R"({"text":"hi","initialId":"w1"})").text, QStringLiteral("hi"));
    EXPECT_EQ(single(R"({"text":"hi","initialId":"w1"})").miroID, QStringLiteral("w1"));
    // A text that is not a string counts as missing.
    EXPECT_FALSE(single(R"({"text":3})").text);
    // Widget data is read only through "widgetData"; a raw element's own members are not.
    EXPECT_FALSE(single(R"({"type":14,"_parent":{"index":0},"size":{"width":1,"height":1}})").size);
}

TEST(MiroPayload, TypedWidgetWhoseDataIsNotAnObject)
{
    // A "json" member of another type still makes a typed widget: the kind comes from the type
    // name, the value is kept as the source, and the derived fields stay at their defaults.
    const BoardItem item = single(R"({"widgetData":{"type":"sticker","json":"plain"}})");
    EXPECT_EQ(item.kind, ItemKind::sticker);
    EXPECT_EQ(item.source, JSONValue("plain"));
    EXPECT_EQ(item.position, ItemPosition());
    EXPECT_FALSE(item.size || item.text);
    EXPECT_TRUE(item.style.empty());
    // A null "json" member is present, so this is a typed shape and not a raw element.
    EXPECT_TRUE(single(R"({"widgetData":{"type":"shape","json":null}})").source.isNull());
    // A null and an empty QString compare equal, so this shows only that the name is empty, not
    // replaced by "raw".
    EXPECT_EQ(single(R"({"widgetData":{"type":"","json":{}}})").kindName(), QString());
    // A type name without a kind of its own gives the kind other but is kept as the name.
    EXPECT_EQ(single(R"({"widgetData":{"type":"usm","json":{}}})").kind, ItemKind::other);
    EXPECT_EQ(single(R"({"widgetData":{"type":"usm","json":{}}})").kindName(), QStringLiteral("usm"));
}

TEST(MiroPayload, Positions)
{
    // The schema picks the form of the position and is matched by exact case; an unknown one gives
    // the default position even when an offset is present. Missing or mistyped numbers count as 0.
    // Rows and columns are cut toward zero, 2.9 to 2 and -1.5 to -1, and become 0 when they do not
    // fit an integer, as with -1e19.
    const struct {
        const char* position;
        ItemPosition expected;
    } cases[] = {
        {R"({"schema":"canvasOffsetPx","offsetPx":{"x":1.5,"y":-2}})", ItemPosition::canvas(1.5, -2)},
        {R"({"schema":"canvasOffsetPx"})", ItemPosition::canvas(0, 0)},
        {R"({"schema":"canvasOffsetPx","offsetPx":{"x":"1","y":true}})", ItemPosition::canvas(0, 0)},
        {R"({"schema":"parentOffsetPx","offsetPx":{"x":3,"y":4},"containerType":"frame"})",
         ItemPosition::parent(3, 4, QStringLiteral("frame"))},
        {R"({"schema":"parentOffsetPx","offsetPx":{"x":3,"y":4},"containerType":7})", ItemPosition::parent(3, 4)},
        {R"({"schema":"gridOffsetPx","row":2.9,"column":-1.5,"offsetPx":{"x":5,"y":6}})",
         ItemPosition::Grid{2, -1, 5, 6}},
        {R"({"schema":"gridOffsetPx","row":"1"})", ItemPosition::Grid{0, 0, 0, 0}},
        {R"({"schema":"gridOffsetPx","row":1e300,"column":-1e19})", ItemPosition::Grid{0, 0, 0, 0}},
        {R"({"schema":"stringIndex2dPosition","refId":12,"stringIndex":3,"offsetPx":{"x":9,"y":9}})",
         ItemPosition::StringIndex{12, 3}},
        {R"({"schema":"somethingElse","offsetPx":{"x":9,"y":9}})", ItemPosition()},
        {R"({"schema":"CanvasOffsetPx","offsetPx":{"x":9,"y":9}})", ItemPosition()},
        {R"({"schema":1,"offsetPx":{"x":9,"y":9}})", ItemPosition()},
        {R"({"offsetPx":{"x":9,"y":9}})", ItemPosition()},
        {R"("canvasOffsetPx")", ItemPosition()},
    };
    for (const auto& c : cases) {
        // The reader takes a pointer, so the value needs a name that outlives the call.
        const JSONValue position = parsed(c.position);
        EXPECT_EQ(readMiroPosition(&position), c.expected) << c.position;
    }
    // A null pointer stands for a widget without a position member.
    EXPECT_EQ(readMiroPosition(nullptr), ItemPosition());
}

TEST(MiroPayload, SizeRotationScaleAndText)
{
    // Zero and negative sizes are kept as they are, so code that divides by a size or draws with
    // it must expect them.
    EXPECT_EQ(typed("shape", R"({"size":{"width":0,"height":-5}})").size, (ItemSize{0, -5}));
    // Both numbers are needed: half a size is no size.
    EXPECT_FALSE(typed("shape", R"({"size":{"width":10}})").size);
    EXPECT_FALSE(typed("shape", R"({"size":{"width":"10","height":10}})").size);
    EXPECT_FALSE(typed("shape", R"({"size":[10,10]})").size);

    // Rotation is read from an object with a "rotation" number inside, so a bare 45 is ignored.
    // The number in "text" is no text either, which lets "html" take over.
    const BoardItem wrongTypes = typed("shape", R"({"rotation":45,"scale":{"scale":"2"},"text":5,"html":"<p>h</p>"})");
    EXPECT_EQ(wrongTypes.rotation, 0);
    EXPECT_EQ(wrongTypes.scale, 1);
    EXPECT_EQ(wrongTypes.text, QStringLiteral("<p>h</p>"));
    // An empty string is still a text and wins over "html".
    EXPECT_EQ(typed("shape", R"({"text":"","html":"<p>h</p>"})").text, QString());
    EXPECT_EQ(typed("shape", R"({"rotation":{"rotation":-90.5},"scale":{"scale":2}})").rotation, -90.5);
}

TEST(MiroPayload, Styles)
{
    // A style given as a string is parsed a second time, and the result must be an object. If that
    // fails, the style is empty and the rest of the widget is kept; no ImportError is thrown. A
    // null member inside a style is kept.
    const struct {
        const char* data;
        JSONObject expected;
    } cases[] = {
        {R"({"style":{"fs":12,"ta":"c"}})", JSONObject{{"fs", 12}, {"ta", "c"}}},
        {R"({"style":"{\"fs\":12,\"bc\":null}"})", JSONObject{{"fs", 12}, {"bc", nullptr}}},
        {R"({"style":"[1,2]"})", {}},
        {R"({"style":"{fs:12"})", {}},
        {R"({"style":""})", {}},
        {R"({"style":12})", {}},
        {R"({"style":["fs"]})", {}},
        {R"({})", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typed("shape", c.data).style, c.expected) << c.data;
}

TEST(MiroPayload, Connectors)
{
    const auto connectorOf = [](const char* data) { return typed("line", data).connector; };

    // An attached end may lack one or both coordinates. The index 2.7 is cut to 2.
    const auto attached = connectorOf(
        R"({"primary":{"widgetIndex":0},"secondary":{"widgetIndex":2.7,"point":{"x":0.5}}})");
    ASSERT_TRUE(attached);
    EXPECT_EQ(attached->start, (ConnectorEnd{std::nullopt, std::nullopt, 0}));
    EXPECT_EQ(attached->end, (ConnectorEnd{0.5, std::nullopt, 2}));
    EXPECT_TRUE(attached->waypoints.empty());
    EXPECT_TRUE(attached->captions.empty());

    // A negative attachment is none, and a free end needs both coordinates.
    EXPECT_FALSE(connectorOf(R"({"primary":{"widgetIndex":0},"secondary":{"widgetIndex":-1,"point":{"x":5}}})"));
    // One usable end is not enough: a line without two ends has no connector.
    EXPECT_FALSE(connectorOf(R"({"primary":{"widgetIndex":0}})"));
    EXPECT_FALSE(connectorOf(R"({"primary":{"widgetIndex":0},"secondary":{}})"));
    // An index given as a string is no attachment, and this end has no point to fall back on.
    EXPECT_FALSE(connectorOf(R"({"primary":{"widgetIndex":"0"},"secondary":{"widgetIndex":1}})"));
    // Both ends are free, the first because its index is negative. Points and captions of the
    // wrong type give empty lists and do not cost the line its connector.
    const auto free = connectorOf(
        R"({"primary":{"widgetIndex":-1,"point":{"x":1,"y":2}},"secondary":{"point":{"x":3,"y":4}},"points":{},"line":{"captions":{}}})");
    ASSERT_TRUE(free);
    EXPECT_EQ(free->start, (ConnectorEnd{1.0, 2.0, std::nullopt}));
    EXPECT_TRUE(free->waypoints.empty());
    EXPECT_TRUE(free->captions.empty());

    // Only lines are connectors.
    EXPECT_FALSE(typed("shape", R"({"primary":{"widgetIndex":0},"secondary":{"widgetIndex":1}})").connector);
    // A null pointer stands for a missing "primary" or "secondary" member.
    EXPECT_EQ(readMiroConnectorEnd(nullptr), std::nullopt);
}

TEST(MiroPayload, ImageResources)
{
    const auto imageOf = [](const char* kind, const char* resource) {
        return typed(kind, QByteArray(R"({"resource":)") + resource + "}").image;
    };
    // The id alone is required. A missing board id becomes an empty string, whereas a name or a
    // size of the wrong type is left empty.
    EXPECT_EQ(imageOf("image", R"({"id":"r1","boardId":"b1","width":"640","name":3})"),
              (ImageResource{"r1", "b1", std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(imageOf("image", R"({"id":"r1"})"), (ImageResource{"r1", "", std::nullopt, std::nullopt, std::nullopt}));
    // A numeric id is not turned into a string, so there is no resource.
    EXPECT_FALSE(imageOf("image", R"({"id":12345})"));
    EXPECT_FALSE(imageOf("image", R"("r1")"));
    // The resource member is read for images and ignored on a sticker.
    EXPECT_FALSE(imageOf("sticker", R"({"id":"r1"})"));
    EXPECT_FALSE(typed("image", "{}").image);
}

// Outside data may be hostile: none of these may hang, crash or put a
// non-finite number or an out-of-range integer into the board.
TEST(MiroPayloadHardening, ReferenceCyclesAndDanglingReferencesAreKeptAsData)
{
    // Items 0 and 1 are each other's parent, item 2 is its own, and 999 names no item. The indexes
    // are stored unchecked, so code that follows parents or attachments must guard against loops
    // and missing items.
    const Board board = decode(miroPayload(R"([
      {"widgetData":{"type":"frame","json":{"_parent":{"index":1}}}},
      {"widgetData":{"type":"frame","json":{"_parent":{"index":0}}}},
      {"widgetData":{"type":"frame","json":{"_parent":{"index":2}}}},
      {"widgetData":{"type":"text","json":{"_parent":{"index":999}}}},
      {"widgetData":{"type":"line","json":{"primary":{"widgetIndex":3},"secondary":{"widgetIndex":12345}}}}
    ])"));
    ASSERT_EQ(board.items.size(), 5u);
    EXPECT_EQ(board.items[0].parent, 1);
    EXPECT_EQ(board.items[1].parent, 0);
    EXPECT_EQ(board.items[2].parent, 2);
    EXPECT_EQ(board.items[3].parent, 999);
    ASSERT_TRUE(board.items[4].connector);
    EXPECT_EQ(board.items[4].connector->end.attachedItem, 12345);
}

TEST(MiroPayloadHardening, RepeatedIDsBecomeUnique)
{
    // The large id is 2^63 - 1024, the greatest double that fits a signed 64-bit integer, so it
    // survives parsing exactly and leaves 1,023 higher values for fresh ids.
    const Board board = decode(miroPayload(R"([
      {"id":1,"initialId":"a"}, {"initialId":"b"}, {"id":1,"initialId":"c"}, {"id":0,"initialId":"d"},
      {"id":9223372036854774784,"initialId":"e"}, {"id":9223372036854774784,"initialId":"f"}
    ])"));
    std::set<std::int64_t> ids;
    for (const BoardItem& item : board.items)
        ids.insert(item.id);
    EXPECT_EQ(ids.size(), board.items.size());
    // The first holder of an id keeps it, so references to it still find it.
    EXPECT_EQ(board.items[0].id, 1);
    EXPECT_EQ(board.items[0].miroID, QStringLiteral("a"));
    // Fresh ids count up from one past the highest id that widgets hold: 785 in the last three
    // digits for "b", 786 for "c" and 787 for "f", in array order.
    EXPECT_EQ(board.items[4].id, 9223372036854774784);
    EXPECT_EQ(board.items[1].id, 9223372036854774785) << "place 1 is taken by the first widget";
    EXPECT_EQ(board.items[2].id, 9223372036854774786);
    // Place 0 is free because the first widget has an id of its own, so an explicit 0 is kept.
    EXPECT_EQ(board.items[3].id, 0);
    EXPECT_EQ(board.items[5].id, 9223372036854774787);
}

TEST(MiroPayloadHardening, AbsurdMagnitudesStayFiniteAndInRange)
{
    // Coordinates, sizes and angles are doubles and may be huge as long as they are finite. Ids,
    // indexes, rows and columns must fit an integer and count as missing when they do not.
    const Board board = decode(miroPayload(R"([
      {"id":1e300,"widgetData":{"type":"shape","json":{
        "_parent":{"index":1e19},
        "_position":{"schema":"canvasOffsetPx","offsetPx":{"x":1e300,"y":-1.7976931348623157e308}},
        "size":{"width":1e308,"height":5e-324},"rotation":{"rotation":-1e300},"scale":{"scale":1e300}}}},
      {"widgetData":{"type":"line","json":{"primary":{"widgetIndex":1e300},"secondary":{"widgetIndex":-1e300}}}},
      {"widgetData":{"type":"grid_text","json":{"_position":{"schema":"gridOffsetPx","row":9.3e18,"column":-9.3e18}}}},
      {"widgetData":{"type":"image","json":{"resource":{"id":"r","width":1e308,"height":-1e308}}}}
    ])"));
    ASSERT_EQ(board.items.size(), 4u);
    const BoardItem& shape = board.items[0];
    // 1e300 does not fit, so the widget's place, 0, is used.
    EXPECT_EQ(shape.id, 0);
    // The parent 1e19 is dropped rather than clamped, since a clamped index would point to some
    // other item.
    EXPECT_FALSE(shape.parent);
    EXPECT_EQ(shape.position, ItemPosition::canvas(1e300, -1.7976931348623157e308));
    EXPECT_EQ(shape.rotation, -1e300);
    // Neither index fits and there are no points, so the line has no usable end.
    EXPECT_FALSE(board.items[1].connector);
    EXPECT_EQ(board.items[2].position, (ItemPosition::Grid{0, 0, 0, 0}));
    EXPECT_EQ(board.items[3].image->width, 1e308);

    // Numbers beyond a double do not parse at all.
    EXPECT_EQ(
        decodingError(miroPayload(R"([{"widgetData":{"type":"shape","json":{"size":{"width":1e999,"height":1}}}}])")),
        ImportError::invalidJSON());
}

TEST(MiroPayloadHardening, NonFiniteNumbersBuiltInCodeCountAsMissing)
{
    // JSON text cannot write infinity or NaN, so the values are built in code and go straight to
    // convertMiroWidget and the readers, past the parser.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const JSONObject data{
        {"_parent", JSONObject{{"index", nan}}},
        {"_position", JSONObject{{"schema", "gridOffsetPx"},
                                 {"row", inf},
                                 {"column", -inf},
                                 {"offsetPx", JSONObject{{"x", nan}, {"y", inf}}}}},
        {"size", JSONObject{{"width", inf}, {"height", 1}}},
        {"rotation", JSONObject{{"rotation", nan}}},
        {"scale", JSONObject{{"scale", inf}}},
    };
    // The last argument, 4, is the widget's place in the array and becomes its id, because a NaN
    // id cannot be used.
    const BoardItem item = convertMiroWidget(
        JSONValue(JSONObject{{"id", nan}, {"widgetData", JSONObject{{"type", "shape"}, {"json", data}}}}), 4);
    EXPECT_EQ(item.id, 4);
    EXPECT_FALSE(item.parent);
    EXPECT_EQ(item.position, (ItemPosition::Grid{0, 0, 0, 0}));
    // The height is valid, but the infinite width costs the whole size.
    EXPECT_FALSE(item.size);
    EXPECT_EQ(item.rotation, 0);
    EXPECT_EQ(item.scale, 1);

    // A free end needs both coordinates finite, so the good y does not save it.
    const JSONValue nanEnd(JSONObject{{"point", JSONObject{{"x", nan}, {"y", 1}}}});
    EXPECT_FALSE(readMiroConnectorEnd(&nanEnd));
    // The id is enough to keep the image; just its width is lost.
    const JSONValue nanImage(JSONObject{{"id", "r"}, {"width", nan}});
    EXPECT_FALSE(readMiroImageResource(&nanImage)->width);
}

TEST(MiroPayloadHardening, DeeplyNestedOrLargePayloadsDoNotCrash)
{
    // A parser that calls itself for each bracket without a depth limit would overflow the stack
    // here before it could report an error.
    QByteArray deep(200'000, '[');
    EXPECT_EQ(decodingError(miroPayload(deep)), ImportError::invalidJSON());
    // The brackets sit inside a string this time, so the payload is valid and the second parse,
    // that of the style, meets the depth. The item survives with an empty style.
    const QByteArray deepStyle = QByteArray(R"([{"widgetData":{"type":"shape","json":{"style":")")
                                 + QByteArray(200'000, '[') + "\"}}}]";
    EXPECT_TRUE(decode(miroPayload(deepStyle)).items.front().style.empty());

    QByteArray many("[");
    // One widget may keep the id 3, and the other 19,999 need fresh ones. Searching the ids
    // already used anew for each repeat would take quadratic time.
    for (int i = 0; i < 20'000; ++i)
        many += R"({"id":3,"widgetData":{"type":"sticker","json":{"_parent":{"index":3}}}},)";
    // Each widget above ends with a comma, so a last element is needed to make the array valid. It
    // has no id and takes its place, 20,000.
    many += "{}]";
    const Board board = decode(miroPayload(many));
    ASSERT_EQ(board.items.size(), 20'001u);
    std::set<std::int64_t> ids;
    for (const BoardItem& item : board.items)
        ids.insert(item.id);
    EXPECT_EQ(ids.size(), board.items.size());
    // The last widget's own id (its place) is never handed to an earlier repeat.
    EXPECT_EQ(board.items.back().id, 20'000);
}
