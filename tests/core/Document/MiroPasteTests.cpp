/*
 * Pastes Miro clipboard HTML into a board document and checks the items, ids, selection, places
 * and undo steps that result. The helpers build the input from the inside out: placed gives the
 * JSON of one widget, widget wraps it with an id and a type, payload adds the version and source
 * board, and clipboardHTML embeds the whole in HTML for pasteMiro. The tests share no document.
 * Readable content must arrive centred on the given point as one undo step, while unreadable
 * content must throw and leave the document as it was.
 */
#include "BoardDocumentFixtures.h"
#include "support/ItemKindPrinting.h"

#include "core/Document/BoardDocumentError.h"
#include "core/Document/Editing/MiroPaste.h"
#include "core/Import/ImportError.h"
#include "support/MiroClipboardFixture.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zuvo;
using namespace zuvo::documenttest;

namespace {

// The body is the HTML that stands beside the embedded payload. Only the tests with a copied table
// fill it.
QString clipboardHTML(const QByteArray& payload, const QString& body = QString())
{
    return test::miroClipboardHTML(payload, body);
}

// The objects text goes in unchecked, so a caller can pass broken JSON on purpose. The board id is
// fixed, and the image test expects it back.
QByteArray payload(const QByteArray& objects, int version = 2)
{
    return QByteArray(R"({"version":)") + QByteArray::number(version) + R"(,"boardId":"uXjVsource=","data":{"objects":)"
           + objects + "}}";
}

// Neither type nor json is escaped or checked. Ids may repeat, which the test of irregular
// payloads relies on.
QByteArray widget(int id, const char* type, const QByteArray& json)
{
    return QByteArray(R"({"id":)") + QByteArray::number(id) + R"(,"widgetData":{"type":")" + type + R"(","json":)"
           + json + "}}";
}

// 17 significant digits bring a double back exactly after parsing. The extra text follows the
// closed size object, so it must start with its own comma.
QByteArray placed(double x, double y, double w, double h, const QByteArray& extra = {})
{
    return QByteArray(R"({"_position":{"schema":"canvasOffsetPx","offsetPx":{"x":)") + QByteArray::number(x, 'g', 17)
           + R"(,"y":)" + QByteArray::number(y, 'g', 17) + R"(}},"size":{"width":)" + QByteArray::number(w, 'g', 17)
           + R"(,"height":)" + QByteArray::number(h, 'g', 17) + "}" + extra + "}";
}

// One header row and two data rows of two columns each, which makes six cells.
const char* const kTableBody = "<table><tr><th>Name</th><th>Owner</th></tr>"
                               "<tr><td>Plan</td><td>Ada</td></tr><tr><td>Build</td><td>Lin</td></tr></table>";

} // namespace

TEST(MiroPaste, CentresTheContentOnThePointAndSelectsIt)
{
    TestDocument doc(boardWith({noteAt(40, 0, 0)}));
    const QByteArray objects = "[" + widget(0, "sticker", placed(100, 100, 50, 50)) + ","
                               + widget(1, "shape", placed(500, 300, 50, 50)) + "]";
    // The boxes reach from 75 to 525 in x and from 75 to 325 in y, so their middle is (300, 200).
    // Moving it to (1000, 2000) adds (700, 1800) to both items, and (100, 100) becomes (800,
    // 1900).
    const auto images = doc->pasteMiro(clipboardHTML(payload(objects)), 1000, 2000);
    EXPECT_TRUE(images.empty());
    ASSERT_EQ(doc->board().items.size(), 3u);
    // New ids continue after the highest one on the board, 40, and ignore the widget ids 0 and 1
    // of the payload.
    EXPECT_EQ(doc->board().items[1].id, 41);
    EXPECT_EQ(doc->board().items[2].id, 42);
    EXPECT_EQ(doc->selection(), (IDSet{41, 42}));
    EXPECT_EQ(doc->layout().layouts.at(41).center, (Point{800, 1900}));
    EXPECT_EQ(doc->layout().layouts.at(42).center, (Point{1200, 2100}));
    EXPECT_EQ(doc->history().undoStack.size(), 1u);
    doc->undo();
    EXPECT_EQ(doc->board().items.size(), 1u);

    // Twice: two independent copies.
    doc->pasteMiro(clipboardHTML(payload(objects)), 0, 0);
    doc->pasteMiro(clipboardHTML(payload(objects)), 0, 0);
    EXPECT_EQ(doc->board().items.size(), 5u);
    // The undo freed 41 and 42, so the two pastes use 41 to 44.
    EXPECT_EQ(doc->board().items.back().id, 44);
}

TEST(MiroPaste, RotatedWidgetsCountWithTheirRotatedBox)
{
    const QByteArray objects = "[" + widget(0, "shape", placed(0, 0, 200, 20, R"(,"rotation":{"rotation":90})")) + ","
                               + widget(1, "shape", placed(300, 0, 20, 20)) + "]";
    TestDocument doc(boardWith({}));
    // Together the boxes span -10 to 310, with the middle at 150, so the first item moves to -150.
    // Without the rotation its box would start at -100 and the middle would be 105.
    doc->pasteMiro(clipboardHTML(payload(objects)), 0, 0);
    // Boxes: x from −10 to 10 and from 290 to 310, y from −100 to 100.
    EXPECT_EQ(doc->layout().layouts.at(0).center, (Point{-150, 0}));
}

TEST(MiroPaste, ImagesGetTheSourceBoardAndAreReturned)
{
    const QByteArray objects =
        "[" + widget(0, "image", placed(0, 0, 100, 100, R"(,"resource":{"id":"res1","width":800,"height":800})")) + ","
        + widget(1, "image", placed(200, 0, 100, 100, R"(,"resource":{"id":"res2","boardId":"other="})")) + ","
        + widget(2, "sticker", placed(400, 0, 100, 100)) + "]";
    TestDocument doc(boardWith({}));
    const auto images = doc->pasteMiro(clipboardHTML(payload(objects)), 0, 0);
    // The sticker is placed too but not returned; the list holds images only, in payload order.
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].resourceID, QStringLiteral("res1"));
    // The first resource names no board and takes the one of the payload. The second names its own
    // and must keep it.
    EXPECT_EQ(images[0].boardID, QStringLiteral("uXjVsource="));
    EXPECT_EQ(images[1].boardID, QStringLiteral("other="));
    // The board id must also be in the stored item, not just in the returned list.
    EXPECT_EQ(doc->item(0)->image->boardID, QStringLiteral("uXjVsource="));
}

TEST(MiroPaste, ACopiedTableBecomesOneGrid)
{
    const QByteArray objects = R"([{"widgetData":{"type":"data_table_widget","json":{"title":"Tasks"}}}])";
    TestDocument doc(boardWith({noteAt(5, 0, 0)}));
    const auto images = doc->pasteMiro(clipboardHTML(payload(objects), QString::fromUtf8(kTableBody)), 300, 400);
    EXPECT_TRUE(images.empty());
    const auto& items = doc->board().items;
    // One note that was there before, one grid and six cells.
    ASSERT_EQ(items.size(), 1u + 1 + 6);
    EXPECT_EQ(items[1].kind, ItemKind::grid);
    EXPECT_EQ(items[1].id, 6);
    for (std::size_t i = 2; i < items.size(); ++i) {
        EXPECT_EQ(items[i].kind, ItemKind::gridText);
        EXPECT_EQ(items[i].parent, 6);
    }
    // The cells are left out of the selection, since they belong to the grid through their parent.
    EXPECT_EQ(doc->selection(), (IDSet{6}));
    const Point centre = doc->layout().layouts.at(6).center;
    EXPECT_NEAR(centre.x, 300, 1e-9);
    EXPECT_NEAR(centre.y, 400, 1e-9);
    EXPECT_EQ(doc->history().undoStack.size(), 1u);
}

TEST(MiroPaste, UnreadableContentThrowsAndChangesNothing)
{
    // The last case has a readable table beside a payload of version 3. The version error must
    // still win, with no fallback to the table.
    const struct {
        QString html;
        ImportError expected;
    } cases[] = {
        {clipboardHTML(payload("[]", 3)), ImportError::unsupportedVersion(3)},
        {QStringLiteral("<p>no block here</p>"), ImportError::missingPayload()},
        {QStringLiteral("miro-data-v1)only the opening marker"), ImportError::missingPayload()},
        {QStringLiteral("miro-data-v1)QU\nJD(/miro-data-v1"), ImportError::invalidBase64()},
        {clipboardHTML("not json at all"), ImportError::invalidJSON()},
        {clipboardHTML(R"({"version":2,"data":{"objects":{}}})"), ImportError::invalidJSON()},
        {clipboardHTML(payload("[]", 3), QString::fromUtf8(kTableBody)), ImportError::unsupportedVersion(3)},
    };
    for (const auto& c : cases) {
        TestDocument doc(boardWith({noteAt(1, 0, 0)}));
        doc->setSelection({1});
        const Board original = doc->board();
        // Caught by hand because EXPECT_THROW would compare only the type, and the cases differ in
        // the value of the error.
        try {
            doc->pasteMiro(c.html, 0, 0);
            ADD_FAILURE() << "no error for " << c.html.toStdString();
        } catch (const ImportError& error) {
            EXPECT_EQ(error, c.expected) << c.html.toStdString();
        }
        EXPECT_EQ(doc->board(), original);
        // Still 0 although the selection was set before, so selecting does not count as a revision
        // and only a change by the paste could raise it.
        EXPECT_EQ(doc->revision(), 0);
        EXPECT_FALSE(doc->history().canUndo());
        EXPECT_EQ(doc->selection(), (IDSet{1}));
        EXPECT_FALSE(doc->hasUnsavedChanges());
    }
}

TEST(MiroPaste, EmptyPayloadInsertsNothing)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0)}));
    // A payload without objects is valid, so it returns an empty list instead of throwing, and the
    // revision must not move.
    EXPECT_TRUE(doc->pasteMiro(clipboardHTML(payload("[]")), 0, 0).empty());
    EXPECT_EQ(doc->revision(), 0);
}

// Irregular payloads are inserted as they are: no hang, no crash, a board that
// still saves.
TEST(MiroPaste, IrregularPayloadsAreInsertedSafely)
{
    const QByteArray huge = placed(1e300, -1e300, 1e300, 1e300);
    // Widgets 0 and 1 are each other's parent, and a later one names parent 99, which does not
    // exist. The line joins widget 3 to a missing widget 77, and others have sizes and places near
    // the limit of a double.
    const QByteArray objects =
        "["
        + widget(
            0, "sticker",
            R"({"_parent":{"index":1},"_position":{"schema":"parentOffsetPx","offsetPx":{"x":1,"y":1}},"size":{"width":10,"height":10}})")
        + ","
        + widget(
            1, "sticker",
            R"({"_parent":{"index":0},"_position":{"schema":"parentOffsetPx","offsetPx":{"x":1,"y":1}},"size":{"width":10,"height":10}})")
        + "," + widget(1, "sticker", placed(0, 0, 10, 10)) // a duplicate id
        + ","
        + widget(3, "sticker",
                 R"({"_parent":{"index":99},"_position":{"schema":"parentOffsetPx","offsetPx":{"x":5,"y":5}}})")
        + "," + widget(4, "shape", huge) + ","
        + widget(
            5, "line",
            R"({"primary":{"widgetIndex":3,"point":{"x":0.5,"y":0.5}},"secondary":{"widgetIndex":77,"point":{"x":1,"y":0.5}}})")
        + "," + widget(6, "frame", placed(1e308, 1e308, 1e308, 1e308)) + ","
        + widget(7, "shape", placed(0, 0, 1e9, 1e9)) + "]"; // spans a million culling cells
    TestDocument doc(boardWith({noteAt(10, 0, 0)}));
    doc->pasteMiro(clipboardHTML(payload(objects)), 100, 100);
    const auto& items = doc->board().items;
    // The note and all eight widgets: an item that cannot be placed is still kept on the board.
    ASSERT_EQ(items.size(), 9u);
    for (std::size_t i = 1; i < items.size(); ++i)
        EXPECT_GT(items[i].id, 10);
    // The note is item 0, so the widget at place 5 of the payload, the line, is item 6.
    const BoardItem& line = items[6];
    ASSERT_TRUE(line.connector);
    EXPECT_TRUE(line.connector->start.attachedItem); // its item was pasted with it
    EXPECT_FALSE(line.connector->end.attachedItem);  // its item was not: a free end
    // The results of the hit test and the area query are not looked at; both only have to return
    // with such boxes in the index.
    doc->hitTest({0, 0}, 1);
    doc->itemsInRect(Rect(-1e300, -1e300, 2e300, 2e300));
    doc->save();
    EXPECT_EQ(doc.writes.size(), 1u);
    doc->undo();
    EXPECT_EQ(doc->board().items.size(), 1u);
}

TEST(MiroPaste, OnlyConnectorsKeepTheirPositions)
{
    const QByteArray objects =
        "[" + widget(0, "line", R"({"primary":{"point":{"x":10,"y":20}},"secondary":{"point":{"x":30,"y":40}}})") + "]";
    TestDocument doc(boardWith({}));
    // The line has no box to centre, so the point (500, 500) has no effect and its ends stay at
    // (10, 20) and (30, 40).
    doc->pasteMiro(clipboardHTML(payload(objects)), 500, 500);
    EXPECT_EQ(doc->item(0)->connector->start, (ConnectorEnd{10.0, 20.0, std::nullopt}));
    EXPECT_TRUE(doc->selection().empty());
}

TEST(MiroPaste, ChildrenAreCentredThroughTheirParent)
{
    const QByteArray objects =
        "[" + widget(0, "frame", placed(0, 0, 400, 200)) + ","
        + widget(
            1, "sticker",
            R"({"_parent":{"index":0},"_position":{"schema":"parentOffsetPx","offsetPx":{"x":50,"y":50}},"size":{"width":20,"height":20}})")
        + "]";
    TestDocument doc(boardWith({}));
    doc->pasteMiro(clipboardHTML(payload(objects)), 1000, 1000);
    EXPECT_EQ(doc->layout().layouts.at(0).center, (Point{1000, 1000}));
    // Only the frame is moved. Its corner is then at (800, 900), and the unchanged offset (50, 50)
    // puts the child at (850, 950). Shifting the child as well would move it twice.
    EXPECT_EQ(doc->layout().layouts.at(1).center, (Point{850, 950}));
    EXPECT_EQ(doc->selection(), (IDSet{0}));
}

TEST(MiroPaste, NoItemIDsLeft)
{
    // The note holds the largest 64-bit id, so the next one would overflow. The paste must throw
    // before it adds anything to the board.
    TestDocument doc(boardWith({noteAt(std::numeric_limits<std::int64_t>::max(), 0, 0)}));
    const QByteArray objects = "[" + widget(0, "sticker", placed(0, 0, 10, 10)) + "]";
    EXPECT_THROW(doc->pasteMiro(clipboardHTML(payload(objects)), 0, 0), BoardDocumentError);
    EXPECT_EQ(doc->board().items.size(), 1u);
}

TEST(MiroPaste, CentringOffset)
{
    EXPECT_EQ(pasteCentringOffset({}, 5, 5), (Point{0, 0}));
    EXPECT_EQ(pasteCentringOffset({noteAt(1, 10, 10, 20, 20)}, 0, 0), (Point{-10, -10}));
    // A target that is not a number cancels the whole offset: y also stays 0, although 0 - 10
    // would give -10.
    EXPECT_EQ(pasteCentringOffset({noteAt(1, 10, 10, 20, 20)}, std::numeric_limits<double>::quiet_NaN(), 0),
              (Point{0, 0}));
}
