// Text that is hostile to line breaking (one word of 300,000 letters,
// 1,000,000 letters of ordinary words, 100,000 runs of alternating styles)
// costs what its box shows: each road that lays a board's text out on the
// canvas is checked by the lines it lays out, which stay within a small
// multiple of the lines the box holds, however long the text.
#include "ui/Canvas/Layers/ItemLayer.h"
#include "ItemLayerContent.h"

#include "core/Document/BoardDocument.h"
#include "core/Model/RichText/RichText.h"
#include "support/BoardBuilders.h"
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/Render/ShownTextCharacters.h"
#include "ui/Canvas/Layers/LayerPainter.h"
#include "ui/Canvas/Text/AttributedText.h"
#include "ui/Canvas/Text/BoundedText.h"
#include "ui/Canvas/Text/StickyTextFit.h"
#include "ui/Canvas/Text/TextLayer.h"
#include "ui/Canvas/Text/TextLayoutStats.h"
#include "ui/Canvas/Text/TextMeasurement.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace zuvo {
namespace {

using test::contentOf;

struct Hostile {
    const char* name;
    QString html;
};

QString longWordHTML()
{
    QString word;
    while (word.size() < 300000)
        word += QLatin1String("abcdefghijklmnopqrstuvwxyz");
    word.truncate(300000);
    return QStringLiteral("<p>") + word + QStringLiteral("</p>");
}

QString longProseHTML()
{
    QString text;
    while (text.size() < 1200000)
        text += QLatin1String("plan the launch review with the customer journey ");
    return QStringLiteral("<p>") + text + QStringLiteral("</p>");
}

QString styleRunsHTML()
{
    QString text = QStringLiteral("<p>");
    for (int i = 0; i < 50000; ++i)
        text += QStringLiteral("<strong>bold </strong><em>italic </em>");
    return text + QStringLiteral("</p>");
}

const std::vector<Hostile>& hostileTexts()
{
    static const std::vector<Hostile> texts = {
        {"one word of 300,000 letters", longWordHTML()},
        {"1,000,000 letters of words", longProseHTML()},
        {"100,000 runs of two styles", styleRunsHTML()},
    };
    return texts;
}

// Lines that `work` lays out.
template <typename Work> std::uint64_t linesLaidOutBy(Work&& work)
{
    const auto before = TextLayoutStats::lineCount();
    work();
    return TextLayoutStats::lineCount() - before;
}

// Lines of `points` text a box `height` points high holds.
double linesHeld(double height, double points) { return std::ceil(height / points); }

} // namespace

TEST(HostileText, FittingANoteLaysOutNoMoreLinesThanItsBoxHoldsAtEachSize)
{
    for (const Hostile& hostile : hostileTexts()) {
        const auto note = contentOf(QStringLiteral("sticker"), 199, 228, hostile.html);
        const StickyTextFit::Content fitted{note.layout, note.style, note.text, note.runs};
        double size = 0;
        const auto lines = linesLaidOutBy([&] { size = StickyTextFit::fitFontSize(fitted); });
        EXPECT_EQ(size, 6) << hostile.name; // nothing of it fits at a larger size
        // Six sizes tried, each laid out until its lines pass the box: far
        // below the thousands of lines the whole text would take.
        EXPECT_LE(double(lines), 6 * (linesHeld(208, 6) + 2)) << hostile.name;
        EXPECT_GT(lines, 0u) << hostile.name;
    }
}

// Read as the canvas reads it, a hostile note's text is the beginning of a
// longer one: it fits at no size, which the fitting knows without measuring.
TEST(HostileText, ANoteReadAsFarAsItsBoxShowsIsFittedWithoutLayingOutLines)
{
    for (const Hostile& hostile : hostileTexts()) {
        auto note = contentOf(QStringLiteral("sticker"), 199, 228);
        RichText::Prefix read = RichText::leadingRuns(hostile.html,
                                                      shownTextCharacters(ItemKind::sticker, note.layout, note.style));
        ASSERT_TRUE(read.continues) << hostile.name;
        note.runs = SharedTextRuns(std::move(read.runs), true);
        note.text = note.runs.text();
        for (const bool autoFits : {true, false}) {
            note.style.autoFitsText = autoFits;
            note.style.fontSize = 24;
            const StickyTextFit::Content fitted{note.layout, note.style, note.text, note.runs};
            double size = 0;
            EXPECT_EQ(linesLaidOutBy([&] { size = StickyTextFit::fitFontSize(fitted); }), 0u) << hostile.name;
            EXPECT_EQ(size, 6) << hostile.name;
            // What a search would have found: no size fits.
            for (const double tried : {7.0, 13.0, 24.0, 64.0})
                EXPECT_FALSE(StickyTextFit::fits(fitted, tried, 179, 208)) << hostile.name << " at " << tried;
        }
    }
}

TEST(HostileText, ALabelLaysOutAndDrawsOnlyTheLinesItsBoxShows)
{
    struct Road {
        const char* kind;
        double width, height;
        double linesBound; // at 14 points, the base size (stickers are fitted down to 6)
    };
    const Road roads[] = {
        // The lines the box holds, the one below it, and the last shown
        // laid out again with its ellipsis.
        {"sticker", 199, 228, linesHeld(208, 6) + 2},
        {"shape", 300, 200, linesHeld(200, 14) + 2},
        {"frame", 400, 300, 4}, // its line, and the cut measured and laid out
        // Shown beyond its box down to a bound, not to the end of its text.
        {"text", 300, 40, linesHeld(40 + ItemLayer::textOverflowPoints, 14) + 2},
    };
    QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
    for (const Hostile& hostile : hostileTexts()) {
        for (const Road& road : roads) {
            const auto content = contentOf(QString::fromLatin1(road.kind), road.width, road.height, hostile.html);
            ItemLayer layer; // with no fit cache: the label fits a note's text itself
            const auto lines = linesLaidOutBy([&] {
                layer.updateBody(content, road.width, road.height, 1, 1);
                layer.layoutLabel(content, road.width, road.height, 1, 1);
                QPainter painter(&image);
                layer.label->drawContent(painter);
            });
            // The fitting is bounded on its own (above); here the label's lines.
            const auto fitting = std::string(road.kind) == "sticker" ? linesLaidOutBy([&] {
                StickyTextFit::fitFontSize({content.layout, content.style, content.text, content.runs});
            })
                                                                     : 0;
            EXPECT_LE(double(lines - std::min(lines, fitting)), road.linesBound)
                << hostile.name << " in a " << road.kind << ": " << lines - std::min(lines, fitting);
            ASSERT_FALSE(layer.label->hidden) << hostile.name << " in a " << road.kind;
            // What is cut off is marked.
            const QStringList shown = layer.label->visibleLines();
            ASSERT_FALSE(shown.isEmpty()) << hostile.name << " in a " << road.kind;
            EXPECT_TRUE(shown.back().endsWith(QChar(0x2026))) << hostile.name << " in a " << road.kind;
            EXPECT_LT(layer.label->string().text.size(), content.text.size()) << road.kind;
        }
    }
}

// What a label costs grows with the runs it builds and hands to Qt, not only
// with its lines: a text of short runs is built little further than its
// lines show, and cutting its last line lays out about that line alone.
TEST(HostileText, ALabelBuildsAndLaysOutLittleMoreThanItsLinesShow)
{
    struct Road {
        const char* kind;
        double width, height;
    };
    const Road roads[] = {{"sticker", 199, 228}, {"shape", 300, 200}, {"text", 300, 40}};
    QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
    for (const Hostile& hostile : hostileTexts()) {
        for (const Road& road : roads) {
            const auto content = contentOf(QString::fromLatin1(road.kind), road.width, road.height, hostile.html);
            ItemLayer layer;
            layer.updateBody(content, road.width, road.height, 1, 1);
            layer.layoutLabel(content, road.width, road.height, 1, 1);
            const auto before = TextLayoutStats::characterCount();
            const QStringList shown = layer.label->visibleLines();
            const auto drawing = TextLayoutStats::characterCount() - before;
            ASSERT_FALSE(shown.isEmpty()) << hostile.name << " in a " << road.kind;
            qsizetype held = 0;
            for (const QString& line : shown)
                held += line.size();
            EXPECT_LE(layer.label->string().text.size(), 3 * held + 64) << hostile.name << " in a " << road.kind;
            // The lines laid out for the label serve; only the cut line is laid out again.
            EXPECT_LE(qsizetype(drawing), 4 * shown.back().size() + 32) << hostile.name << " in a " << road.kind;
        }
    }
}

TEST(HostileText, ATextLayerOfAHugeStringLaysOutTheLinesOfItsBounds)
{
    for (const Hostile& hostile : hostileTexts()) {
        const auto content = contentOf(QStringLiteral("shape"), 200, 100, hostile.html);
        const StyledText string = attributedText(content.text, content.runs, false, content.style, 14);
        for (const bool wrapped : {true, false}) {
            TextLayer layer;
            layer.bounds = QRectF(0, 0, 200, 100);
            layer.setWrapped(wrapped);
            layer.setTruncationMode(TextLayer::Truncation::end);
            layer.setString(string);
            QStringList shown;
            const auto lines = linesLaidOutBy([&] { shown = layer.visibleLines(); });
            EXPECT_LE(double(lines), 2 * (linesHeld(100, 14) + 2)) << hostile.name << (wrapped ? "" : " unwrapped");
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_TRUE(shown.back().endsWith(QChar(0x2026))) << hostile.name;
        }
    }
}

// Opening a board reads of each item's text what its box can show: a note of
// a million letters costs the reader a few thousand of them, and its label
// still knows that the text goes on. A box that grows reads further.
TEST(HostileText, OpeningABoardReadsOfEachTextWhatItsBoxShows)
{
    for (const Hostile& hostile : hostileTexts()) {
        Board board;
        board.items = {test::noteAt(1, 0, 0, 199, 228), test::canvasItem(2, QStringLiteral("shape"), 300, 0, 300, 200),
                       test::canvasItem(3, QStringLiteral("text"), 700, 0, 300, 40),
                       test::frameAt(4, 0, 400, 400, 300)};
        for (BoardItem& item : board.items)
            item.text = hostile.html;
        BoardDocument document(board, std::nullopt, BoardDocument::Writer{});
        BoardCanvasView view;
        view.resize(1200, 800);
        const std::uint64_t before = RichText::charactersRead();
        view.load(&document, {});
        view.setViewport({{-50, -50}, 1});
        view.render();
        const std::uint64_t read = RichText::charactersRead() - before;

        qsizetype shown = 0;
        for (const BoardItem& item : board.items)
            shown += shownTextCharacters(item.kind, document.layout().layouts.at(item.id),
                                         view.renderer().resolvedStyle(item));
        // The reader looks at the markup too, and a window ahead of what it keeps.
        EXPECT_LT(read, std::uint64_t(4 * shown + 4 * 8192)) << hostile.name;
        for (const auto& [id, layer] : view.renderer().itemLayers()) {
            if (id == 3)
                continue; // a text item shows what overflows its box, far below the view
            EXPECT_LT(view.renderer().textRuns(*document.item(id)).text().size(), hostile.html.size() / 10)
                << hostile.name << " item " << id;
            const QStringList lines = layer->label->visibleLines();
            ASSERT_FALSE(lines.isEmpty()) << hostile.name << " item " << id;
            EXPECT_TRUE(lines.back().endsWith(QChar(0x2026))) << hostile.name << " item " << id;
        }

        // A note four times as large shows more, read from its text again.
        const auto parses = view.renderer().textParseCount();
        const qsizetype small = view.renderer().textRuns(*document.item(1)).text().size();
        document.beginTransform(1);
        ASSERT_TRUE(document.resizeItem(1, {200, 228}, {400, 456}));
        document.endTransform(1);
        view.render();
        EXPECT_EQ(view.renderer().textParseCount(), parses + 1) << hostile.name;
        EXPECT_GT(view.renderer().textRuns(*document.item(1)).text().size(), small) << hostile.name;
        EXPECT_TRUE(view.renderer().textRuns(*document.item(1)).continues()) << hostile.name;
    }
}

// The windows lines are laid out from change no line: the lines of a text are
// those of one layout of the whole text, however far they are laid out.
TEST(HostileText, LinesLaidOutFromWindowsAreThoseOfTheWholeText)
{
    const auto whole = [](const StyledText& text, double width) {
        QTextLayout layout(QString(text.text).replace(QLatin1Char('\n'), QChar(0x2028)), QFont(), textMetricsDevice());
        QTextOption option(text.alignment);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTabStopDistance(28);
        layout.setTextOption(option);
        layout.setFormats(text.formats);
        layout.beginLayout();
        std::vector<int> starts;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            starts.push_back(line.textStart());
        }
        layout.endLayout();
        return starts;
    };
    QString word;
    while (word.size() < 3000)
        word += QLatin1String("abcdefghij");
    QString prose;
    while (prose.size() < 5000)
        prose += QLatin1String("plan the launch\nreview with the customer journey ");
    const QString texts[] = {word, prose, QStringLiteral("short ") + word + QStringLiteral(" tail words"),
                             QString(400, QLatin1Char(' ')) + QStringLiteral("after spaces")};
    ResolvedStyle style;
    style.fontSize = 14;
    for (const QString& plain : texts) {
        for (const double width : {37.0, 120.0, 455.0}) {
            const StyledText text = attributedText(plain, {}, false, style, 14);
            const TextLines lines = layoutStyledLines(text, width, true, text.alignment);
            std::vector<int> starts;
            for (const LaidOutLine& line : lines.lines)
                starts.push_back(int(line.start));
            EXPECT_EQ(starts, whole(text, width)) << plain.left(20).toStdString() << " at " << width;
            EXPECT_TRUE(lines.complete);
        }
    }
}

} // namespace zuvo
