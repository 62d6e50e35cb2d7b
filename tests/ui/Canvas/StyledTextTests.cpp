/*
 * Checks how runs and a resolved style become styled text, and how that text is then cut, joined,
 * copied into a QTextDocument and measured. Most tests build it through one helper and read the
 * format ranges, whose starts count characters from the beginning of the text. Sizes and colours
 * out of range are put right while the text is built, so the later steps work from usable values.
 * The measuring tests depend on the installed fonts and so compare with a tolerance or with a line
 * measured first. The font cache and layout counter outlive a call, so the tests compare their
 * values before and after.
 */
#include "ui/Canvas/Text/AttributedText.h"
#include "ui/Canvas/Text/CanvasFont.h"
#include "ui/Canvas/Text/TextLayoutStats.h"
#include "ui/Canvas/Text/TextMeasurement.h"

#include <QAbstractTextDocumentLayout>
#include <QFontInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zuvo;

namespace {

TextRun run(const QString& text)
{
    TextRun r;
    r.text = text;
    return r;
}

// The text argument stays null because the runs supply the characters; the result's text is the
// runs joined in order.
StyledText styled(const std::vector<TextRun>& runs, const ResolvedStyle& style = {}, double size = 14)
{
    return attributedText(QString(), runs, false, style, size);
}

// Expected colours are made by QColor from fractions too, so they go through the same conversion
// to its integer channels as the colours under test.
QColor rgb(double r, double g, double b, double a = 1)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

} // namespace

TEST(StyledText, NoRunsAndNoTextGiveAnEmptyString)
{
    // With nothing to show there must be no format range either, not even one of length zero.
    const StyledText text = attributedText(QString(), {}, false, {}, 14);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(text.formats.isEmpty());
}

TEST(StyledText, EachRunCarriesItsOwnFormatting)
{
    TextRun bold = run("b");
    bold.bold = true;
    TextRun italic = run("i");
    italic.italic = true;
    TextRun underline = run("u");
    underline.underline = true;
    TextRun strike = run("s");
    strike.strikethrough = true;
    TextRun coloured = run("c");
    coloured.color = RGBA{1, 0, 0, 0.5};
    TextRun highlighted = run("h");
    highlighted.background = RGBA{0, 1, 0, 0.5};
    TextRun linked = run("l");
    linked.link = QStringLiteral("https://example.com");

    // The quarter alpha is there to be dropped: text colours come out opaque, while a highlight
    // keeps its alpha.
    ResolvedStyle style;
    style.textColor = RGBA{0, 0, 1, 0.25};
    const StyledText text = styled({bold, italic, underline, strike, coloured, highlighted, linked, run("p")}, style,
                                   20);
    ASSERT_EQ(text.text, "biuschlp");
    // The last two runs have equal formats and still give two ranges: neighbours are not merged.
    ASSERT_EQ(text.formats.size(), 8);

    // Works because each run is a single letter: i is the run's index, its start and the position
    // of the letter that names its formatting.
    for (int i = 0; i < text.formats.size(); ++i) {
        const QTextLayout::FormatRange& range = text.formats[i];
        const QTextCharFormat& f = range.format;
        const QChar c = text.text[i];
        EXPECT_EQ(range.start, i);
        EXPECT_EQ(range.length, 1);
        EXPECT_DOUBLE_EQ(f.font().pointSizeF(), 20) << c.toLatin1();
        // Comparing two conditions checks both ways: the bold letter is bold, and no other letter
        // is.
        EXPECT_EQ(f.font().weight() >= QFont::Bold, c == u'b') << c.toLatin1();
        EXPECT_EQ(f.font().italic(), c == u'i') << c.toLatin1();
        // Decorations are present only where they are on.
        EXPECT_EQ(f.hasProperty(QTextFormat::TextUnderlineStyle), c == u'u') << c.toLatin1();
        EXPECT_EQ(f.hasProperty(QTextFormat::FontStrikeOut), c == u's') << c.toLatin1();
        EXPECT_EQ(f.hasProperty(QTextFormat::BackgroundBrush), c == u'h') << c.toLatin1();
        // The run's colour, else the style's, always opaque.
        const QColor expected = c == u'c' ? rgb(1, 0, 0) : rgb(0, 0, 1);
        EXPECT_EQ(f.foreground().color(), expected) << c.toLatin1();
    }
    EXPECT_EQ(text.formats[2].format.underlineStyle(), QTextCharFormat::SingleUnderline);
    EXPECT_TRUE(text.formats[3].format.fontStrikeOut());
    EXPECT_EQ(text.formats[5].format.background().color(), rgb(0, 1, 0, 0.5)); // keeps its alpha
    // A link adds nothing: the run is formatted like a plain one.
    EXPECT_EQ(text.formats[6].format, text.formats[7].format);
}

TEST(StyledText, StyleFlagsApplyToEveryRunAndCannotBeTurnedOff)
{
    ResolvedStyle style;
    style.bold = true;
    style.italic = true;
    style.underline = true;
    style.strikethrough = true;
    // The run leaves its flags at their defaults and still gets all four, so a style's flag adds
    // to a run's and a run cannot opt out.
    const StyledText text = styled({run("plain")}, style);
    ASSERT_EQ(text.formats.size(), 1);
    const QTextCharFormat& f = text.formats[0].format;
    EXPECT_GE(f.font().weight(), QFont::Bold);
    EXPECT_TRUE(f.font().italic());
    EXPECT_EQ(f.underlineStyle(), QTextCharFormat::SingleUnderline);
    EXPECT_TRUE(f.fontStrikeOut());
}

TEST(StyledText, AlignmentFollowsTheStyle)
{
    const std::pair<HorizontalAlignment, Qt::Alignment> cases[] = {
        {HorizontalAlignment::left, Qt::AlignLeft},
        {HorizontalAlignment::center, Qt::AlignHCenter},
        {HorizontalAlignment::right, Qt::AlignRight},
    };
    // The comparison is exact, so a vertical flag mixed into the alignment would fail as well.
    for (const auto& [horizontal, qt] : cases) {
        ResolvedStyle style;
        style.horizontal = horizontal;
        const StyledText text = styled({run("x")}, style);
        EXPECT_EQ(text.alignment, qt);
        EXPECT_TRUE(text.wordWrap);
    }
}

TEST(StyledText, APlaceholderShowsItsTextGreyInOneRunWithTheStyleFlags)
{
    TextRun red = run("ignored");
    red.color = RGBA{1, 0, 0, 1};
    ResolvedStyle style;
    style.bold = true;
    style.underline = true;
    style.textColor = RGBA{1, 1, 1, 1};
    // The third argument asks for a placeholder. The text passed in then wins over the run's
    // "ignored", and the fixed grey wins over both the run's red and the style's white.
    const StyledText text = attributedText("image", {red}, true, style, 14);
    EXPECT_EQ(text.text, "image");
    ASSERT_EQ(text.formats.size(), 1);
    const QTextCharFormat& f = text.formats[0].format;
    EXPECT_EQ(f.foreground().color(), rgb(0.35, 0.35, 0.4));
    EXPECT_GE(f.font().weight(), QFont::Bold);
    EXPECT_EQ(f.underlineStyle(), QTextCharFormat::SingleUnderline);
}

TEST(StyledText, ASpaceWithoutRunsCarriesTheBaseFormatForTyping)
{
    ResolvedStyle style;
    style.textColor = RGBA{0.2, 0.4, 0.6, 1};
    style.horizontal = HorizontalAlignment::right;
    style.fontFamily = QStringLiteral("opensans");
    // An empty text would have no range to hold a format, so a single space carries the font, size
    // and colour.
    const StyledText text = attributedText(" ", {}, false, style, 18);
    ASSERT_EQ(text.text, " ");
    const QTextCharFormat f = text.formatAt(0);
    // QFontInfo reports the family really in use, where QFont::family would only repeat what was
    // asked for.
    EXPECT_EQ(QFontInfo(f.font()).family(), "Open Sans");
    EXPECT_DOUBLE_EQ(f.font().pointSizeF(), 18);
    EXPECT_EQ(f.foreground().color(), rgb(0.2, 0.4, 0.6));
    EXPECT_EQ(text.alignment, Qt::AlignRight);
}

TEST(StyledText, RunsOfOneFamilyAndFlagsShareOneCachedFont)
{
    ResolvedStyle style;
    style.fontFamily = QStringLiteral("Formular");
    TextRun a = run("a");
    a.bold = true;
    TextRun b = run("b");
    b.bold = true;
    b.color = RGBA{1, 0, 0, 1};
    const StyledText text = styled({a, b}, style);
    // Bold but not italic, like both runs. The red of the second run is not part of the key, so it
    // must not cost another font.
    const CanvasFont::Key key{style.fontFamily, true, false};
    ASSERT_TRUE(CanvasFont::cached(key));
    // Counted after the first styling has filled the cache, so that the second has nothing left to
    // add.
    const std::size_t entries = CanvasFont::cacheSize();
    styled({a, b}, style);
    EXPECT_EQ(CanvasFont::cacheSize(), entries);
    EXPECT_EQ(text.formats[0].format.font(), text.formats[1].format.font());
    EXPECT_EQ(QFontInfo(text.formats[0].format.font()).family(), "Open Sans"); // Formular is not installed
}

TEST(StyledText, FontSizesFromDataAreClampedAndNonFiniteOnesCountAsAbsent)
{
    const std::pair<double, double> cases[] = {
        {13.5, 13.5},
        {0.2, 1},
        {5000, 1000},
        {std::numeric_limits<double>::infinity(), 14},
        {-std::numeric_limits<double>::infinity(), 14},
        {std::numeric_limits<double>::quiet_NaN(), 14},
    };
    // Finite sizes are held between 1 and 1000, but an infinite one is not clamped: positive
    // infinity gives 14, not 1000, and negative infinity 14, not 1.
    for (const auto& [given, used] : cases) {
        const StyledText text = styled({run("x")}, {}, given);
        EXPECT_DOUBLE_EQ(text.formats[0].format.font().pointSizeF(), used) << given;
    }
}

TEST(StyledText, ColoursFromDataAreKeptInRange)
{
    TextRun odd = run("x");
    // Channel by channel: 2 comes down to 1, -1 comes up to 0 and NaN counts as 0, which leaves
    // plain red.
    odd.color = RGBA{2, -1, std::numeric_limits<double>::quiet_NaN(), 1};
    EXPECT_EQ(styled({odd}).formats[0].format.foreground().color(), rgb(1, 0, 0));
}

TEST(StyledText, MidAndAppendKeepFormatsWithTheirCharacters)
{
    TextRun bold = run("bold");
    bold.bold = true;
    const StyledText text = styled({run("one "), bold, run(" two")});
    // Characters 2 to 7 of "one bold two". The bold range starts at 4 in the whole text, so it
    // must move to 4 - 2 = 2, and the range of " two" drops out.
    const StyledText middle = text.mid(2, 6); // "e bold"
    EXPECT_EQ(middle.text, "e bold");
    ASSERT_EQ(middle.formats.size(), 2);
    EXPECT_EQ(middle.formats[1].start, 2);
    EXPECT_EQ(middle.formats[1].length, 4);
    EXPECT_EQ(middle.formats[1].format, text.formats[1].format);

    StyledText joined = text.mid(0, 4);
    // The length of 100 is cut to the 8 characters left. Appending has to move their ranges on by
    // 4, or the result would not equal the original.
    joined.append(text.mid(4, 100));
    EXPECT_EQ(joined, text);
}

TEST(StyledText, TextDocumentHasOneAlignedBlockPerLineWithTheFormats)
{
    // The line break sits inside the bold run, so one range has to carry over into the next block.
    TextRun bold = run("b\r\nc");
    bold.bold = true;
    ResolvedStyle style;
    style.horizontal = HorizontalAlignment::center;
    const StyledText text = styled({run("first\nsecond "), bold}, style, 30);

    QTextDocument document;
    // Filling must replace what the document held, not add to it.
    document.setPlainText("old content");
    fillTextDocument(document, text);
    // The carriage return and line feed count as one break; two would leave an empty block and
    // make four.
    EXPECT_EQ(document.toPlainText(), "first\nsecond b\nc");
    ASSERT_EQ(document.blockCount(), 3);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        EXPECT_EQ(block.blockFormat().alignment(), Qt::AlignHCenter);

    QTextCursor cursor(&document);
    // A cursor's charFormat describes the character before it, so position 2 reads the "i" of
    // "first", and the check on "c" needs the position just after it.
    cursor.setPosition(2); // inside "first"
    EXPECT_LT(cursor.charFormat().font().weight(), QFont::Bold);
    cursor.setPosition(document.toPlainText().lastIndexOf(u'c') + 1);
    EXPECT_GE(cursor.charFormat().font().weight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(cursor.charFormat().font().pointSizeF(), 30);
}

TEST(StyledText, TheDocumentWrapsLikeTheCanvas)
{
    const StyledText text = styled({run("alpha beta gamma delta epsilon zeta eta theta")}, {}, 20);
    QTextDocument document;
    // QTextDocument's default margin would take width away from the lines, and the two sides would
    // then wrap at different widths.
    document.setDocumentMargin(0);
    fillTextDocument(document, text);
    document.setTextWidth(120);
    const TextLines lines = layoutStyledLines(text, 120, true, text.alignment);
    // The text has no line break, so the first block holds all of it and its line count can be
    // compared with the whole layout.
    EXPECT_EQ(document.begin().layout()->lineCount(), int(lines.lines.size()));
}

TEST(TextMeasurement, TextIsMeasuredInTextPoints)
{
    // One line of Noto Sans at 100 points: ascent plus descent is 1.362 em.
    const StyledText text = styled({run("Hg")}, {}, 100);
    EXPECT_NEAR(wrappedTextHeight(text, 1000), 136.2, 0.5);
    // The height is rounded up and 2 is added: about 136.2 becomes 137 + 2 = 139. Fitting a note
    // compares this larger figure with its box.
    EXPECT_DOUBLE_EQ(measureTextHeight(text, 1000), std::ceil(wrappedTextHeight(text, 1000)) + 2);
    // Width grows in proportion to the size, so twice the width at 50 points is the width at 100;
    // the tolerance allows for rounding.
    EXPECT_NEAR(singleLineWidth(styled({run("Hg")}, {}, 50)) * 2, singleLineWidth(text), 0.5);
}

TEST(TextMeasurement, LineFeedsAndNarrowWidthsAddLines)
{
    const StyledText one = styled({run("word")}, {}, 20);
    // 500 is far wider than the word, so this is the height of one line, the unit for the checks
    // below.
    const double line = wrappedTextHeight(one, 500);
    EXPECT_NEAR(wrappedTextHeight(styled({run("word\nword")}, {}, 20), 500), 2 * line, 0.01);
    EXPECT_NEAR(wrappedTextHeight(styled({run("word\r\nword")}, {}, 20), 500), 2 * line, 0.01);
    // At 60 points wide no two words share a line, so three words take three lines.
    EXPECT_NEAR(wrappedTextHeight(styled({run("word word word")}, {}, 20), 60), 3 * line, 0.01);
    // A word wider than the line breaks inside, rather than overflowing.
    EXPECT_GT(wrappedTextHeight(styled({run("wordwordwordword")}, {}, 20), 60), 2 * line);
    EXPECT_EQ(wrappedTextHeight(StyledText{}, 100), 0);
    // No lines give a height of 0, but the 2 points are added all the same.
    EXPECT_EQ(measureTextHeight(StyledText{}, 100), 2);
}

TEST(TextMeasurement, EveryLineBreakingIsCounted)
{
    // Two layouts are expected: one wrapped at 100 for the height and one on a single line for the
    // width. The results are dropped, since only the counter matters.
    const StyledText text = styled({run("counted")});
    const auto before = TextLayoutStats::layoutCount();
    measureTextHeight(text, 100);
    singleLineWidth(text);
    EXPECT_EQ(TextLayoutStats::layoutCount(), before + 2);
}
