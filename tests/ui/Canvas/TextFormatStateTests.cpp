/*
 * Covers the state shared by the format controls and an editor, and the conversion of Qt character
 * formats to the text runs of the model. The state notifies about changed values and passes toggle
 * requests to whichever action is installed; one test wires it to a real editor and follows a
 * request there and back. The run tests feed single formats to richTextRuns and check that a run
 * records what differs from the item's style, with links as the exception for underlines.
 */
#include "ui/Canvas/TextEditing/ItemTextEditor.h"
#include "ui/Canvas/TextEditing/RichTextRuns.h"
#include "ui/Canvas/TextEditing/TextFormatState.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace zuvo;
using Runs = std::vector<TextRun>;

namespace {

// Converts one piece of text and expects exactly one run for it. EXPECT_EQ does not stop the test,
// so an empty result is answered with a default run instead of calling front() on an empty vector.
TextRun converted(const QTextCharFormat& format, const ResolvedStyle& style = {})
{
    Runs runs;
    richTextRuns(format, QStringLiteral("t"), style, runs);
    EXPECT_EQ(runs.size(), 1u);
    return runs.empty() ? TextRun{} : runs.front();
}

QTextCharFormat withForeground(double r, double g, double b, double a = 1)
{
    QTextCharFormat format;
    format.setForeground(QColor::fromRgbF(float(r), float(g), float(b), float(a)));
    return format;
}

} // namespace

// ---- State

TEST(TextFormatState, EditingAndActiveNotifyOnlyOnChange)
{
    TextFormatState state;
    QSignalSpy editing(&state, &TextFormatState::isEditingChanged);
    QSignalSpy active(&state, &TextFormatState::activeChanged);

    // A new state is not editing and has no active formats, so assigning these same values must
    // stay silent.
    state.setEditing(false);
    state.setActive({});
    EXPECT_EQ(editing.count(), 0);
    EXPECT_EQ(active.count(), 0);

    state.setEditing(true);
    state.setEditing(true);
    state.setActive({TextFormat::bold, TextFormat::strike});
    // The same two formats in another order are the same set, so only the first of these two calls
    // counts.
    state.setActive({TextFormat::strike, TextFormat::bold});
    EXPECT_EQ(editing.count(), 1);
    EXPECT_EQ(active.count(), 1);
    EXPECT_TRUE(state.isEditing());
    EXPECT_EQ(state.active(), (TextFormatSet{TextFormat::bold, TextFormat::strike}));

    // Going from bold and strike to bold alone is a change, as is leaving editing, so each spy
    // moves from 1 to 2.
    state.setActive({TextFormat::bold});
    state.setEditing(false);
    EXPECT_EQ(editing.count(), 2);
    EXPECT_EQ(active.count(), 2);
}

TEST(TextFormatState, EveryAssignmentOfTheToggleNotifies)
{
    TextFormatState state;
    QSignalSpy toggles(&state, &TextFormatState::toggleChanged);
    // Unlike the other setters, this one does not skip an equal value: replacing an empty toggle
    // with an empty one still notifies, so three calls give three signals.
    state.setToggle({});
    state.setToggle({});
    state.setToggle([](TextFormat) {});
    EXPECT_EQ(toggles.count(), 3);
    EXPECT_TRUE(bool(state.toggle()));
}

TEST(TextFormatState, RequestsReachTheInstalledActionOnly)
{
    TextFormatState state;
    state.requestToggle(TextFormat::bold); // nothing installed: nothing happens
    std::vector<TextFormat> received;
    state.setToggle([&](TextFormat format) { received.push_back(format); });
    state.requestToggle(TextFormat::italic);
    state.requestToggle(TextFormat::strike);
    EXPECT_EQ(received, (std::vector<TextFormat>{TextFormat::italic, TextFormat::strike}));
    // Assigning an empty toggle uninstalls the action. The request after it is dropped, and the
    // two received before it stay the only ones.
    state.setToggle({});
    state.requestToggle(TextFormat::bold);
    EXPECT_EQ(received.size(), 2u);
}

TEST(TextFormatState, TogglesByStateReachTheEditor)
{
    // Wired the way the canvas wires an open editor to the shared state.
    TextFormatState state;
    ItemTextEditor editor;
    TextRun plain;
    plain.text = QStringLiteral("abc");
    editor.loadText({plain}, {}, 14);
    // The callback has to be in place before the first toggle, because the state learns the active
    // formats from it alone.
    editor.setOnFormatChange([&] { state.setActive(editor.activeFormats()); });
    state.setToggle([&](TextFormat format) { editor.toggle(format); });
    editor.setSelectedRange(0, 3);

    // Both requests act on the same selection and add up: the first leaves italic active, the
    // second italic and underline. As the whole text is selected, it stays one run.
    state.requestToggle(TextFormat::italic);
    state.requestToggle(TextFormat::underline);
    EXPECT_EQ(state.active(), (TextFormatSet{TextFormat::italic, TextFormat::underline}));
    const Runs runs = editor.textRuns({});
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].italic);
    EXPECT_TRUE(runs[0].underline);
    EXPECT_FALSE(runs[0].bold);

    // And by shortcut, reported back the same way.
    QTest::keyClick(&editor, Qt::Key_I, Qt::ControlModifier);
    // The selection is still italic, so the shortcut takes italic away and leaves underline of the
    // two.
    EXPECT_EQ(state.active(), TextFormatSet{TextFormat::underline});
}

// ---- Runs from the editor's formats

TEST(RichTextRuns, FlagsOfTheItemStyleAreNotRepeated)
{
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setFontItalic(true);
    format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    format.setFontStrikeOut(true);

    const TextRun own = converted(format);
    EXPECT_TRUE(own.bold && own.italic && own.underline && own.strikethrough);

    // With the same four flags set on the item, the run has nothing to add and all of its own stay
    // false.
    ResolvedStyle style;
    style.bold = style.italic = style.underline = style.strikethrough = true;
    const TextRun inStyle = converted(format, style);
    EXPECT_FALSE(inStyle.bold || inStyle.italic || inStyle.underline || inStyle.strikethrough);

    ResolvedStyle boldItem;
    boldItem.bold = true;
    EXPECT_FALSE(converted(QTextCharFormat(), boldItem).bold); // a regular font in a bold item
}

TEST(RichTextRuns, WeightsAboveMediumAreBold)
{
    // The cases sit on both sides of the border: QFont::Medium (500) is still regular,
    // QFont::DemiBold (600) is already bold.
    const struct {
        int weight;
        bool bold;
    } cases[] = {{QFont::Normal, false}, {QFont::Medium, false}, {QFont::DemiBold, true}, {QFont::Black, true}};
    for (const auto& c : cases) {
        QTextCharFormat format;
        format.setFontWeight(c.weight);
        EXPECT_EQ(converted(format).bold, c.bold) << c.weight;
    }
}

TEST(RichTextRuns, TextInTheItemsOwnColourKeepsNoColour)
{
    // Small differences count as the item's own colour: red 0.005 is dropped while 0.02 is kept,
    // so the tolerance lies between the two.
    EXPECT_EQ(converted(withForeground(0.005, 0, 0)).color, std::nullopt);
    const std::optional<RGBA> red = converted(withForeground(0.02, 0, 0)).color;
    ASSERT_TRUE(red.has_value());
    // QColor stores components in 16 bits, so 0.02 comes back as 1311 / 65535 ≈ 0.020005 and needs
    // a tolerance; 0 and 1 survive exactly.
    EXPECT_NEAR(red->red, 0.02, 1e-4);
    EXPECT_EQ(red->green, 0);
    EXPECT_EQ(red->alpha, 1);

    // Alpha is not compared with the item's colour.
    EXPECT_EQ(converted(withForeground(0, 0, 0, 0.5)).color, std::nullopt);
    ResolvedStyle grey;
    grey.textColor = RGBA{0.4, 0.4, 0.4, 1};
    // Red and green are each 0.005 away from the item's 0.4 and pass as equal. Black, 0.4 away, is
    // kept on the next line, which shows that the comparison is with the item's colour and not
    // with black.
    EXPECT_EQ(converted(withForeground(0.405, 0.395, 0.4), grey).color, std::nullopt);
    EXPECT_TRUE(converted(withForeground(0, 0, 0), grey).color.has_value());
    EXPECT_EQ(converted(QTextCharFormat()).color, std::nullopt);
}

TEST(RichTextRuns, BackgroundKeepsAllFourComponents)
{
    QTextCharFormat format;
    format.setBackground(QColor::fromRgbF(1, 1, 0, 0.5f));
    const std::optional<RGBA> background = converted(format).background;
    ASSERT_TRUE(background.has_value());
    EXPECT_EQ(background->red, 1);
    EXPECT_EQ(background->blue, 0);
    EXPECT_NEAR(background->alpha, 0.5, 1e-4);

    // The format still has a background property here, but a brush that paints nothing must not
    // turn into a colour.
    format.setBackground(Qt::NoBrush);
    EXPECT_EQ(converted(format).background, std::nullopt);
}

TEST(RichTextRuns, ALinkIsAlwaysUnderlined)
{
    QTextCharFormat format;
    // No underline is set on the format, so the one expected below comes from the link itself.
    format.setAnchor(true);
    format.setAnchorHref(QStringLiteral("https://example.com/"));
    const TextRun linked = converted(format);
    EXPECT_EQ(linked.link, QStringLiteral("https://example.com/"));
    EXPECT_TRUE(linked.underline);

    // Here a flag of the item's style is repeated after all: a link's run keeps its underline even
    // in an item that is underlined.
    ResolvedStyle underlinedItem;
    underlinedItem.underline = true;
    EXPECT_TRUE(converted(format, underlinedItem).underline);

    QTextCharFormat named; // an anchor without a target is no link
    named.setAnchor(true);
    named.setAnchorNames({QStringLiteral("top")});
    EXPECT_EQ(converted(named).link, std::nullopt);
    EXPECT_FALSE(converted(named).underline);
}

TEST(RichTextRuns, AnUnderlineOfNoStyleIsNoUnderline)
{
    QTextCharFormat format;
    // An underline style that is present but set to none counts as no underline. A run has a
    // single flag, so a dashed line becomes a plain underline.
    format.setUnderlineStyle(QTextCharFormat::NoUnderline);
    EXPECT_FALSE(converted(format).underline);
    format.setUnderlineStyle(QTextCharFormat::DashUnderline);
    EXPECT_TRUE(converted(format).underline);
}

// Each call appends its own run behind those already in the list and does not merge it with an
// equal neighbour, so callers get one run per call here.
TEST(RichTextRuns, EqualNeighboursStayTwoRuns)
{
    QTextCharFormat format;
    format.setFontItalic(true);
    Runs runs;
    richTextRuns(format, QStringLiteral("a"), {}, runs);
    richTextRuns(format, QStringLiteral("b"), {}, runs);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_TRUE(runs[1].italic);
}
