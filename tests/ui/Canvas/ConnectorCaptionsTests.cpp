/*
 * Checks the caption labels that connectors show on the canvas and the text editor that opens over
 * them. A small fixture loads a board of connectors into a real view. Setting the zoom or origin
 * renders the view, after which the tests read the label from the renderer's connector layers, or
 * the open editor from the view. Changes arrive through the document or as simulated key presses,
 * and the tests then look at the label, the stored caption and the undo stack together. Expected
 * positions follow from (board point - origin) × zoom.
 */
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/ConnectorCaptions.h"

#include "CanvasEditingSupport.h"

#include "core/Document/Connectors/ConnectorEditing.h"
#include "core/Model/RichText/RichText.h"
#include "ui/Canvas/Layers/ConnectorLayer.h"
#include "ui/Canvas/Text/TextLayoutStats.h"
#include "ui/Canvas/Text/TextMeasurement.h"
#include "ui/Canvas/TextEditing/ItemTextEditor.h"
#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/CanvasTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace zuvo {
namespace {

using namespace editingtest;

// The first connector carries the caption under test. The second has none, so it shows what
// happens without one.
constexpr std::int64_t lineID = 1;
constexpr std::int64_t bareID = 2;

struct Canvas {
    explicit Canvas(std::vector<BoardItem> items, bool shown = true) : doc(board(std::move(items)))
    {
        view.resize(800, 600);
        // Tests that pass false keep the view out of any window, where labels take a pixel ratio
        // of 2 whatever the screen's own ratio is.
        if (shown) {
            view.show();
            QApplication::setActiveWindow(&view);
        }
        view.load(doc.get(), AssetStore());
        // This also makes the first render, so a readable caption has its label by the time the
        // constructor returns.
        setZoom(1);
    }
    void setZoom(double zoom, Point origin = {0, 0})
    {
        view.setViewport(Viewport{origin, zoom});
        view.render();
    }
    // Null means either that the connector has no layer or that its layer has no label. The lookup
    // is repeated on each call, so ask again after a render instead of keeping the pointer.
    CaptionLayer* label(std::int64_t id = lineID)
    {
        const auto found = view.renderer().connectorLayers().find(id);
        return found == view.renderer().connectorLayers().end() ? nullptr : ConnectorCaptions::label(*found->second);
    }
    // The label's centre in the view's coordinates.
    QPointF labelCentre(std::int64_t id = lineID)
    {
        // The label must exist, because the pointer is dereferenced unchecked. Its position is in
        // the connector layer's own coordinates, hence the mapping through that layer.
        const CaptionLayer* caption = label(id);
        return canvastest::layerToView(view, *view.renderer().connectorLayers().at(id)).map(caption->position);
    }
    ItemTextEditor* editor() const { return view.textEditor(); }

    // Declared before the view, so it is destroyed after it: the view is loaded with a plain
    // pointer to this document.
    RecordingDocument doc;
    BoardCanvasView view;
};

// The captioned connector runs level from x 100 to 300 at y 100, so its middle is (200, 100).
std::vector<BoardItem> captioned(const QString& html)
{
    return {freeConnector(lineID, {100, 100}, {300, 100}, captionList(html)),
            freeConnector(bareID, {100, 300}, {300, 300})};
}

TEST(ConnectorCaptions, ALabelShowsTheCaptionAtThePathsMiddle)
{
    Canvas c(captioned(QStringLiteral("<p>Yes</p>")));
    const CaptionLayer* label = c.label();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string().text, QStringLiteral("Yes"));
    EXPECT_EQ(c.labelCentre(), QPointF(200, 100));
    EXPECT_EQ(label->backgroundColor, QColor::fromRgbF(1, 1, 1, 0.9f));
    EXPECT_EQ(c.label(bareID), nullptr);

    // After panning, the label keeps to the path.
    c.setZoom(1, {50, -20});
    // The view shows (200 - 50, 100 + 20): a negative origin moves the content down.
    EXPECT_EQ(c.labelCentre(), QPointF(150, 120));
}

TEST(ConnectorCaptions, MetricsScaleWithTheZoom)
{
    Canvas c(captioned(QStringLiteral("<p>Yes</p>")));
    c.setZoom(2);
    const CaptionLayer& label = *c.label();
    const QTextCharFormat format = label.string().formatAt(0);
    // The base size of 12 points is multiplied by the zoom of 2.
    EXPECT_DOUBLE_EQ(format.font().pointSizeF(), 24);
    // The label's string already holds the zoomed font, so the measured size needs no more
    // scaling. It is rounded up to whole units before the margins are added.
    const QSizeF text = ConnectorCaptions::measure(label.string());
    // A margin of 8 on each side, 4 above and below, corners of radius 8.
    EXPECT_DOUBLE_EQ(label.bounds.width(), std::ceil(text.width()) + 16);
    EXPECT_DOUBLE_EQ(label.bounds.height(), std::ceil(text.height()) + 8);
    EXPECT_DOUBLE_EQ(label.textTop, 4);
    EXPECT_DOUBLE_EQ(label.cornerRadius, 8);
    EXPECT_EQ(c.labelCentre(), QPointF(400, 200));
}

TEST(ConnectorCaptions, CaptionsTooSmallToReadAreNeitherMeasuredNorShown)
{
    // At scale 2 (no window), 12 points × zoom × 2 under 3 pixels: zoom below 0.125.
    Canvas c(captioned(QStringLiteral("<p>Yes</p>")), false);
    // The constructor rendered at zoom 1 with a label, so the first pass also checks that an
    // existing label goes away. Zoom 0.12 gives 12 × 0.12 × 2 = 2.88 pixels, just too small, while
    // 0.13 below gives 3.12.
    for (const double zoom : {0.02, 0.1, 0.12}) {
        c.setZoom(zoom);
        EXPECT_EQ(c.label(), nullptr) << zoom;
    }
    c.setZoom(0.13);
    ASSERT_NE(c.label(), nullptr);
    EXPECT_EQ(c.label()->string().text, QStringLiteral("Yes"));
}

TEST(ConnectorCaptions, CaptionsWithoutCharactersShowNoLabel)
{
    for (const QString& html : {QString(), QStringLiteral("<p></p>"), QStringLiteral("<br>")}) {
        Canvas c(captioned(html));
        EXPECT_EQ(c.label(), nullptr) << html.toStdString();
    }
    // This caption has a position but no text member at all, which must count as empty too.
    JSONArray noText{JSONValue(JSONObject{{"position", 0.5}})};
    Canvas c({freeConnector(lineID, {100, 100}, {300, 100}, noText)});
    EXPECT_EQ(c.label(), nullptr);
}

TEST(ConnectorCaptions, ALabelOutsideAnyWindowRendersAtScaleTwo)
{
    Canvas c(captioned(QStringLiteral("<p>Yes</p>")), false);
    ASSERT_NE(c.label(), nullptr);
    EXPECT_EQ(c.label()->pixelRatio, 2);
}

TEST(ConnectorCaptions, ALabelKeepsUpWithEditsBetweenPans)
{
    Canvas c(captioned(QStringLiteral("<p>Yes</p>")));
    struct Step {
        const char* caption; // set before the pan; null to undo instead
        Point origin;
        const char* shown;
    };
    // The first step only pans. The next two set a caption and then pan, and the last undoes
    // "Maybe", which brings back "No".
    const Step steps[] = {
        {nullptr, {10, 0}, "Yes"}, {"No", {20, 5}, "No"}, {"Maybe", {30, 5}, "Maybe"}, {nullptr, {40, 10}, "No"}};
    // Nothing has been edited at the first step, so its null caption must not call undo.
    bool first = true;
    for (const Step& step : steps) {
        if (step.caption)
            ASSERT_TRUE(c.doc->setCaptionText(lineID, QString::fromUtf8(step.caption)));
        else if (!first)
            c.doc->undo();
        first = false;
        c.setZoom(1, step.origin);
        ASSERT_NE(c.label(), nullptr) << step.shown;
        EXPECT_EQ(c.label()->string().text, QString::fromUtf8(step.shown));
        // At zoom 1 the centre moves opposite to the origin: for {30, 5} it is (170, 95).
        EXPECT_EQ(c.labelCentre(), QPointF(200 - step.origin.x, 100 - step.origin.y)) << step.shown;
    }
}

TEST(ConnectorCaptions, ALabelFollowsTheRoutedPath)
{
    Canvas c(captioned(QStringLiteral("<p>Yes</p>")));
    BoardItem moved = *c.doc->item(lineID);
    moved.connector->end = ConnectorEnd{500.0, 300.0, std::nullopt};
    c.doc->updateItem(moved);
    // No zoom change follows this edit, so the test has to render before it reads the label.
    c.view.render();
    // The middle comes from the document's own routed path, so the test doesn't depend on the
    // shape of the route. At zoom 1 and origin zero, board and view coordinates are the same.
    const std::optional<Point> middle = polylineMidpoint(c.doc->layout().connectorPaths.at(lineID));
    ASSERT_TRUE(middle.has_value());
    EXPECT_EQ(c.labelCentre(), QPointF(middle->x, middle->y));
}

TEST(ConnectorCaptions, EditingHidesTheLabelAndCommitsPlainText)
{
    Canvas c(captioned(QStringLiteral("<p><strong>Yes</strong></p>")));
    c.view.beginTextEditing(lineID);
    ASSERT_NE(c.editor(), nullptr);
    EXPECT_EQ(c.editor()->plainText(), QStringLiteral("Yes"));
    EXPECT_EQ(c.label(), nullptr);

    // The typed text lands after "Yes", so the editor must open with its caret at the end.
    QTest::keyClicks(c.editor(), QStringLiteral(" and no"));
    // Return with Control commits and closes the editor; Return alone adds a line, as a later test
    // shows.
    QTest::keyClick(c.editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(c.editor(), nullptr);
    EXPECT_EQ(captionText(*c.doc->item(lineID)->connector), QStringLiteral("Yes and no"));
    // The whole editing session is one undo step, not one for each key.
    EXPECT_EQ(c.doc->history().undoStack.size(), 1u);
    ASSERT_NE(c.label(), nullptr);
    EXPECT_EQ(c.label()->string().text, QStringLiteral("Yes and no"));
}

TEST(ConnectorCaptions, AnUntouchedCaptionKeepsItsMarkup)
{
    const QString html = QStringLiteral("<p><strong>Yes</strong></p>");
    Canvas c(captioned(html));
    c.view.beginTextEditing(lineID);
    QTest::keyClick(c.editor(), Qt::Key_Return, Qt::ControlModifier);
    // The stored markup is compared, not its plain text: committing without a change must neither
    // flatten the bold text nor record an undo step.
    EXPECT_EQ(*c.doc->item(lineID)->connector->captions[0].member(QStringLiteral("text"))->asString(), html);
    EXPECT_TRUE(c.doc->history().undoStack.empty());
}

TEST(ConnectorCaptions, AnEmptiedCaptionIsRemovedAndANewOneCanBeAdded)
{
    Canvas c(captioned(QStringLiteral("<p>Yes</p>")));
    c.view.beginTextEditing(lineID);
    c.editor()->setSelectedRange(0, 3);
    QTest::keyClick(c.editor(), Qt::Key_Delete);
    QTest::keyClick(c.editor(), Qt::Key_Return, Qt::ControlModifier);
    // The entry itself goes; no caption with empty text stays behind.
    EXPECT_TRUE(c.doc->item(lineID)->connector->captions.empty());
    EXPECT_EQ(c.label(), nullptr);

    // A connector without a caption opens an empty editor.
    c.view.beginTextEditing(bareID);
    ASSERT_NE(c.editor(), nullptr);
    EXPECT_EQ(c.editor()->plainText(), QString());
    QTest::keyClicks(c.editor(), QStringLiteral("New"));
    c.view.endTextEditing(true);
    EXPECT_EQ(captionText(*c.doc->item(bareID)->connector), QStringLiteral("New"));
}

TEST(ConnectorCaptions, TheEditorIsCentredOnTheMiddleAndGrowsWithItsLines)
{
    Canvas c(captioned(QStringLiteral("<p>Yes</p>")));
    struct Case {
        double zoom;
        double width;
    };
    // The widths fit 120 × zoom with a floor of 80: at zoom 0.5 the product is only 60, so 80 is
    // used.
    for (const Case& k : {Case{0.5, 80}, Case{1, 120}, Case{2, 240}}) {
        c.setZoom(k.zoom);
        c.view.beginTextEditing(lineID);
        const TextEditorPlacement placed = *c.editor()->placement();
        EXPECT_DOUBLE_EQ(placed.size.width, k.width) << k.zoom;
        EXPECT_EQ(placed.center, (Point{200 * k.zoom, 100 * k.zoom})) << k.zoom;
        EXPECT_EQ(placed.rotation, 0);
        // The box is never lower than one line of 12 points at a line height of 1.2, plus 4. At
        // zoom 1 that is at least 14.4 + 4 = 18.4.
        EXPECT_DOUBLE_EQ(placed.size.height, std::max(c.editor()->usedTextHeight(), 12 * k.zoom * 1.2) + 4) << k.zoom;
        EXPECT_DOUBLE_EQ(c.editor()->textContainerWidth(), k.width - 8);
        c.view.endTextEditing(false);
    }
    c.setZoom(1);
    c.view.beginTextEditing(lineID);
    const double oneLine = c.editor()->placement()->size.height;
    QTest::keyClick(c.editor(), Qt::Key_Return);
    QTest::keyClicks(c.editor(), QStringLiteral("second"));
    EXPECT_GT(c.editor()->placement()->size.height, oneLine);
    EXPECT_EQ(c.editor()->plainText(), QStringLiteral("Yes\nsecond"));
}

} // namespace
} // namespace zuvo

namespace zuvo {

TEST(ConnectorCaptions, AHugeCaptionShowsItsBeginningAndIsEditedWhole)
{
    QString word;
    while (word.size() < 300000)
        word += QLatin1String("abcdefghijklmnopqrstuvwxyz");
    QString prose;
    while (prose.size() < 1000000)
        prose += QLatin1String("plan the launch review with the team ");
    // The first text is one unbroken word, the second has spaces to break at, so both ways of
    // wrapping are tried.
    for (const QString& typed : {word, prose}) {
        const QString html = QStringLiteral("<p>") + typed + QStringLiteral("</p>");
        const QString text = RichText::plainText(html);
        // The count keeps running across tests, so only the difference from this point matters. It
        // is taken before the canvas exists, to include the first measurement.
        const auto lines = TextLayoutStats::lineCount();
        Canvas c(captioned(html));
        QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
        // Painting into an image makes the view really draw the label, so lines laid out for
        // drawing are counted as well as those for measuring.
        c.view.render(&image);
        const CaptionLayer* label = c.label();
        ASSERT_NE(label, nullptr);
        // Only the label is cut, with an ellipsis (U+2026) after the last character shown.
        EXPECT_EQ(label->string().text, text.left(ConnectorCaptions::shownCharacters) + QChar(0x2026));
        // Measured and drawn on one line of a thousand characters, at two zooms.
        c.setZoom(2);
        c.view.render(&image);
        EXPECT_LE(TextLayoutStats::lineCount() - lines, 8u);

        c.view.beginTextEditing(lineID);
        ASSERT_NE(c.editor(), nullptr);
        EXPECT_EQ(c.editor()->plainText(), text); // the editor holds all of it
        c.view.endTextEditing(true);
    }
}

} // namespace zuvo
