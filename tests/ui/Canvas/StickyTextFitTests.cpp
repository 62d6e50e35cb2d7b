/*
 * Checks the one number that sticky note fitting yields: the font size for a given note size,
 * scale, style and text. The tests hand the whole note to fitFontSize but ask fits about the inner
 * box, so they take 20 off the width and height themselves. Expected sizes come from a plain
 * downward search built on fits, and fits is in turn compared with measuring the words one by one.
 * The search has a floor of 6, given even where the text does not fit at that size. The layout
 * counter runs on between calls, so it is read as a difference.
 */
#include "ui/Canvas/Text/StickyTextFit.h"

#include "ui/Canvas/Text/AttributedText.h"
#include "ui/Canvas/Text/TextLayoutStats.h"
#include "ui/Canvas/Text/TextMeasurement.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zuvo;

namespace {

// Puts the whole text in one run with default formatting, so that the runs spell exactly the text
// passed beside them in Content.
std::vector<TextRun> runsOf(const QString& text)
{
    TextRun r;
    r.text = text;
    return {r};
}

// Width and height are the outer size of the note. At scale 1 the text gets 20 less each way: 200
// by 200 leaves 180 by 180.
ItemLayout note(double width, double height, double scale = 1)
{
    ItemLayout layout;
    layout.size = {width, height};
    layout.scale = scale;
    return layout;
}

// The 16 does not cap the result: with fitting on, a short word in a large note still grows to 64.
ResolvedStyle autoFitting()
{
    ResolvedStyle style;
    style.fontSize = 16;
    style.autoFitsText = true;
    return style;
}

// The size goes in unchecked, because some tests need tiny, huge, infinite and NaN values to reach
// fitFontSize.
ResolvedStyle fixedSize(double size)
{
    ResolvedStyle style;
    style.fontSize = size;
    style.autoFitsText = false;
    return style;
}

// The largest whole size from 7 to `bound` that fits, else 6, by trying every size.
int largestFittingSize(const StickyTextFit::Content& content, int bound, double width, double height)
{
    // Going down from the bound makes the first hit the largest. Trying the sizes one by one also
    // avoids assuming that whatever is below a fitting size fits too. Size 6 is not tried, just
    // returned.
    for (int size = bound; size > 6; --size) {
        if (StickyTextFit::fits(content, size, width, height))
            return size;
    }
    return 6;
}

// Other tests pick the entry at index 2 because it has to wrap, so its place and its length matter
// to them.
const QString sentences[] = {
    QStringLiteral("Hi"),
    QStringLiteral("Plan the launch party"),
    QStringLiteral("A longer note with several words that has to wrap over a few lines to fit"),
    QStringLiteral("Lines\nwith\nbreaks"),
    QStringLiteral("Supercalifragilisticexpialidocious"),
};

} // namespace

TEST(StickyTextFit, AutoFittingPicksTheLargestWholeSizeThatFits)
{
    const ResolvedStyle style = autoFitting();
    for (const QString& text : sentences) {
        const std::vector<TextRun> runs = runsOf(text);
        for (const auto& [w, h] : {std::pair{200.0, 200.0}, {120.0, 80.0}, {400.0, 90.0}}) {
            const ItemLayout layout = note(w, h);
            const StickyTextFit::Content content{layout, style, text, runs};
            // The reference needs the inset taken off by hand: a 120 by 80 note is searched as 100
            // by 60. Its bound of 64 is the largest size automatic fitting gives.
            EXPECT_EQ(StickyTextFit::fitFontSize(content), largestFittingSize(content, 64, w - 20, h - 20))
                << text.toStdString() << " in " << w << "x" << h;
        }
    }
}

TEST(StickyTextFit, AShortWordFillsTheNoteWithinItsInset)
{
    const ResolvedStyle style = autoFitting();
    const QString text = QStringLiteral("Go");
    const std::vector<TextRun> runs = runsOf(text);
    const ItemLayout layout = note(200, 200);
    const StickyTextFit::Content content{layout, style, text, runs};
    const double size = StickyTextFit::fitFontSize(content);
    EXPECT_EQ(size, 64); // "Go" at 64 points is well within 180 by 180
    const StyledText at = attributedText(text, runs, false, style, size);
    // Measures the result directly instead of asking fits, so a mistake shared by fits and the
    // search would still show here.
    EXPECT_LE(singleLineWidth(at), 180);
    EXPECT_LE(measureTextHeight(at, 180), 180);
}

TEST(StickyTextFit, AWordTooWideEvenAtSevenPointsGivesSix)
{
    const ResolvedStyle style = autoFitting();
    const QString text = QStringLiteral("Pneumonoultramicroscopicsilicovolcanoconiosis");
    const std::vector<TextRun> runs = runsOf(text);
    const ItemLayout layout = note(80, 300);
    const StickyTextFit::Content content{layout, style, text, runs};
    // An 80 by 300 note leaves 60 by 280. This has to fail first, or a result of 6 would say
    // nothing about the width of the word.
    ASSERT_FALSE(StickyTextFit::fits(content, 7, 60, 280));
    // The height alone would allow it: the word is never broken to fit.
    EXPECT_LE(measureTextHeight(attributedText(text, runs, false, style, 7), 60), 280);
    EXPECT_EQ(StickyTextFit::fitFontSize(content), 6);
}

TEST(StickyTextFit, AFixedSizeStandsWhileTheTextFits)
{
    const QString text = QStringLiteral("Fits well");
    const std::vector<TextRun> runs = runsOf(text);
    const ItemLayout layout = note(300, 200);
    // 13.5 shows that a fixed size that fits comes back as given: whole sizes matter only once the
    // search starts.
    for (const double size : {24.0, 13.5}) {
        const ResolvedStyle style = fixedSize(size);
        EXPECT_EQ(StickyTextFit::fitFontSize({layout, style, text, runs}), size);
    }
}

TEST(StickyTextFit, AnOverflowingFixedSizeShrinksToTheLargestWholeSizeThatFits)
{
    const QString text = sentences[2];
    const std::vector<TextRun> runs = runsOf(text);
    const ItemLayout layout = note(140, 100);
    const ResolvedStyle style = fixedSize(24);
    const StickyTextFit::Content content{layout, style, text, runs};
    // Makes sure that 24 overflows the 120 by 80 box; otherwise the size would simply stand and
    // the search would not run.
    ASSERT_FALSE(StickyTextFit::fits(content, 24, 120, 80));
    const double size = StickyTextFit::fitFontSize(content);
    EXPECT_EQ(size, largestFittingSize(content, 24, 120, 80));
    // Strictly between 6 and 24, so the result is neither the floor nor the starting size, and the
    // comparison above has tested a real search.
    EXPECT_GT(size, 6);
    EXPECT_LT(size, 24);

    // 6.5 overflows the 20 by 10 box and lies below 7, the smallest size tried, so the floor of 6
    // is the answer.
    const ResolvedStyle small = fixedSize(6.5);
    const ItemLayout tiny = note(40, 30);
    EXPECT_EQ(StickyTextFit::fitFontSize({tiny, small, text, runs}), 6);
}

TEST(StickyTextFit, ATinyNoteGivesSix)
{
    const ResolvedStyle style = autoFitting();
    const QString text = QStringLiteral("x");
    const std::vector<TextRun> runs = runsOf(text);
    // 20 less the inset of 20 leaves a box of no width or height, and the floor still applies.
    const ItemLayout layout = note(20, 20);
    EXPECT_EQ(StickyTextFit::fitFontSize({layout, style, text, runs}), 6);
}

TEST(StickyTextFit, TheScaleShrinksTheBoxAndANonPositiveScaleCountsAsOne)
{
    const ResolvedStyle style = autoFitting();
    const QString text = sentences[2];
    const std::vector<TextRun> runs = runsOf(text);
    const ItemLayout plain = note(200, 200);
    const double atOne = StickyTextFit::fitFontSize({plain, style, text, runs});
    // NaN needs its own case: it compares false with everything, so a test for scale <= 0 alone
    // would let it through.
    for (const double scale : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN()}) {
        const ItemLayout odd = note(200, 200, scale);
        EXPECT_EQ(StickyTextFit::fitFontSize({odd, style, text, runs}), atOne) << scale;
    }
    // The scale divides the size before the inset comes off: 400 / 2 - 20 = 180, the same box as
    // the plain note. Taking the inset off first would give 190.
    const ItemLayout doubled = note(400, 400, 2);
    EXPECT_EQ(StickyTextFit::fitFontSize({doubled, style, text, runs}), atOne);
}

TEST(StickyTextFit, FontSizesFromDataAreClampedOrIgnored)
{
    const QString text = QStringLiteral("Hi");
    const std::vector<TextRun> runs = runsOf(text);
    const ItemLayout layout = note(200, 200);
    const ResolvedStyle fitting = autoFitting();
    // The size the same note gets with fitting on, which the non-finite sizes below must fall back
    // to although their style has fitting off.
    const double autoSize = StickyTextFit::fitFontSize({layout, fitting, text, runs});

    // Not finite: as if the note had no size of its own.
    for (const double bad : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        const ResolvedStyle style = fixedSize(bad);
        EXPECT_EQ(StickyTextFit::fitFontSize({layout, style, text, runs}), autoSize);
    }
    // Huge: clamped to 1000 points, which overflows; the search then stays below it.
    const ResolvedStyle huge = fixedSize(1e300);
    const StickyTextFit::Content hugeContent{layout, huge, text, runs};
    const double size = StickyTextFit::fitFontSize(hugeContent);
    // The automatic limit of 64 does not hold back a search that starts from a larger fixed size.
    EXPECT_GE(size, 64);
    EXPECT_LT(size, 1000);
    EXPECT_TRUE(StickyTextFit::fits(hugeContent, size, 180, 180));
    // Checking the size and its next neighbour shows where fitting ends without trying hundreds of
    // sizes up to 1000.
    EXPECT_FALSE(StickyTextFit::fits(hugeContent, size + 1, 180, 180));
    // Tiny: raised to one point.
    const ResolvedStyle tiny = fixedSize(0.01);
    // One point fits, so it stands: the floor of 6 belongs to the search and does not raise a
    // smaller fixed size.
    EXPECT_EQ(StickyTextFit::fitFontSize({layout, tiny, text, runs}), 1);
}

TEST(StickyTextFit, AnAutoFitMeasuresAtMostSixSizes)
{
    // Six yes-or-no answers can tell 64 outcomes apart, and there are 59 here: the sizes 7 to 64,
    // or none of them. Trying sizes in turn could not keep to that.
    const ResolvedStyle style = autoFitting();
    const QString text = sentences[2];
    const std::vector<TextRun> runs = runsOf(text);
    const ItemLayout layout = note(240, 240);
    const auto before = TextLayoutStats::layoutCount();
    StickyTextFit::fitFontSize({layout, style, text, runs});
    // Each measured size lays the text out once, wrapped, plus a word measured
    // alone where the wrapping had to break one.
    EXPECT_LE(TextLayoutStats::layoutCount() - before, 12u);
}

TEST(StickyTextFit, FitsMatchesMeasuringEveryWordAlone)
{
    // The plain reading of the rule: the wrapped height plus 2 within the box,
    // and every word, measured alone on one line, within its width.
    const auto reference = [](const StickyTextFit::Content& content, double size, double width, double height) {
        // Built once for the whole text; the words are later cut out of it with mid, so an italic
        // word is measured in italics.
        const StyledText text = attributedText(content.text, content.runs, false, content.style, size);
        if (height < measureTextHeight(text, width))
            return false;
        const QString& s = text.text;
        for (qsizetype i = 0; i < s.size();) {
            qsizetype end = i;
            // The break characters come from the code under test, so both sides agree on what a
            // word is; the characters themselves are not measured.
            while (end < s.size() && !StickyTextFit::isBreakCharacter(s[end].unicode()))
                ++end;
            // Two break characters in a row leave an empty word, which is skipped.
            if (end > i && singleLineWidth(text.mid(i, end - i)) > width)
                return false;
            // Steps over the break character. After the last word this can reach s.size() + 1,
            // which the loop condition handles.
            i = end + 1;
        }
        return true;
    };
    // The italic run ends in a space, so the change of font falls between two words.
    TextRun slanted;
    slanted.text = QStringLiteral("offff ");
    slanted.italic = true;
    TextRun rest;
    rest.text = QStringLiteral("state-of-the-art a/b/c/d/e/f\tlast");
    const std::vector<std::vector<TextRun>> texts = {
        {slanted, rest},
        runsOf(QStringLiteral("well-known hyphenated-compound-words everywhere")),
        runsOf(QString::fromUtf8("שלום עולם ומלואו text")),
        runsOf(QStringLiteral("Supercalifragilisticexpialidocious\r\nx")),
        runsOf(sentences[2]),
        runsOf(QStringLiteral("a W i")), // single glyphs wider than the narrowest box
    };
    const ResolvedStyle style = autoFitting();
    const ItemLayout layout = note(200, 200);
    for (const std::vector<TextRun>& runs : texts) {
        // Content takes the text and the runs separately, so the text is joined from the runs to
        // keep the two in step.
        QString plain;
        for (const TextRun& r : runs)
            plain += r.text;
        const StickyTextFit::Content content{layout, style, plain, runs};
        for (const double width : {8.0, 40.0, 90.0, 160.0}) {
            // Sizes 7, 10 and so on to 40 are 12 sizes, which with 4 widths and 6 texts makes 288
            // comparisons, on both sides of the point where a text stops fitting.
            for (int size = 7; size <= 40; size += 3) {
                EXPECT_EQ(StickyTextFit::fits(content, size, width, 400), reference(content, size, width, 400))
                    << plain.toStdString() << " at " << size << " in " << width;
            }
        }
    }
}
