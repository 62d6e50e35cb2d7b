/*
 * Checks the conversion of styled text runs to HTML and back again. Two tables of exact strings
 * pin down the full writer, and smaller tests call its steps directly: splitting into paragraphs,
 * recognising list markers and printing colours. The round-trip tests write HTML, read it back and
 * compare the result with expectedAfterRoundTrip, a small model of the differences that are
 * accepted. A change to the written markup therefore has to be matched in the tables, and a change
 * to what reading restores in that model.
 */
#include "core/Model/RichText/RichText.h"
#include "support/TextRunPrinting.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>

using zuvo::RGBA;
using zuvo::RichText;
using zuvo::TextRun;
using Runs = std::vector<TextRun>;

namespace {

const RGBA red{1, 0, 0, 1};

// One row of the tables: html is compared character for character, so attribute order and spacing
// inside tags count. The name is used only when the row is printed.
struct WriterCase {
    const char* name;
    Runs runs;
    QString html;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// WriterCase. Without it a failing row would be shown as raw bytes instead of its name.
void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

// Both instantiations below share this fixture and need different prefixes. No name generator is
// given, so tests are numbered by position and inserting a row renumbers those after it.
class RichTextWriterCases : public testing::TestWithParam<WriterCase> {};

TEST_P(RichTextWriterCases, WritesHTML) { EXPECT_EQ(RichText::html(GetParam().runs), GetParam().html); }

// A line feed separates paragraphs rather than ending them, so "a\n" gives two, the second empty.
// Neighbouring items of one kind share a list, and a change of kind or a plain paragraph closes
// it. The marker is looked for only at the start of a paragraph's first run and needs white space
// after it: "1. x" is an item while "1.x" stays text.
INSTANTIATE_TEST_SUITE_P(
    Paragraphs, RichTextWriterCases,
    testing::Values(
        WriterCase{"noRuns", {}, "<p></p>"}, WriterCase{"plain", {{.text = "Hello"}}, "<p>Hello</p>"},
        WriterCase{"lineFeedSplitsParagraphs", {{.text = "a\nb"}}, "<p>a</p><p>b</p>"},
        WriterCase{"twoLineFeedsLeaveEmptyParagraph", {{.text = "a\n\nb"}}, "<p>a</p><p></p><p>b</p>"},
        WriterCase{"trailingLineFeed", {{.text = "a\n"}}, "<p>a</p><p></p>"},
        WriterCase{"styleContinuesAcrossLineFeed",
                   {{.text = "a\nb", .bold = true}, {.text = "c"}},
                   "<p><strong>a</strong></p><p><strong>b</strong>c</p>"},
        WriterCase{"bulletList", {{.text = "• one\n• two"}}, "<ul><li>one</li><li>two</li></ul>"},
        WriterCase{"numberedListClosedBeforeParagraph",
                   {{.text = "1. x\n2. y\nz"}},
                   "<ol><li data-list=\"ordered\">x</li><li data-list=\"ordered\">y</li></ol><p>z</p>"},
        WriterCase{"paragraphThenList", {{.text = "a\n• b"}}, "<p>a</p><ul><li>b</li></ul>"},
        WriterCase{"bulletsThenNumbers",
                   {{.text = "• a\n1. b\n• c"}},
                   "<ul><li>a</li></ul><ol><li data-list=\"ordered\">b</li></ol><ul><li>c</li></ul>"},
        WriterCase{"markerAloneIsDropped",
                   {{.text = "• "}, {.text = "x", .bold = true}},
                   "<ul><li><strong>x</strong></li></ul>"},
        WriterCase{"emptyItem", {{.text = "• "}}, "<ul><li></li></ul>"},
        WriterCase{
            "yearBecomesNumber", {{.text = "2024. was a year"}}, "<ol><li data-list=\"ordered\">was a year</li></ol>"},
        WriterCase{"otherDigitsCount", {{.text = "\u0663. x"}}, "<ol><li data-list=\"ordered\">x</li></ol>"},
        WriterCase{"notListMarkers",
                   {{.text = "•x\n1.x\n1 . x\n. x\nx. y"}},
                   "<p>•x</p><p>1.x</p><p>1 . x</p><p>. x</p><p>x. y</p>"},
        WriterCase{
            "markerOnlyInFirstRun", {{.text = "a"}, {.text = "• b", .bold = true}}, "<p>a<strong>• b</strong></p>"},
        WriterCase{"styledMarkerKeepsRestOfRun",
                   {{.text = "• bold", .bold = true}},
                   "<ul><li><strong>bold</strong></li></ul>"}));

// Tags nest in a fixed order, from the outside in: a, strong, em, u, s, span. A link suppresses
// the u tag, and a link that is present but empty still gives an anchor. Double quotes are escaped
// in the href attribute but left alone in text.
INSTANTIATE_TEST_SUITE_P(
    Runs, RichTextWriterCases,
    testing::Values(
        WriterCase{"boldItalicRed",
                   {{.text = "a"}, {.text = "b", .bold = true, .italic = true, .color = red}},
                   "<p>a<strong><em><span style=\"color: rgb(255, 0, 0)\">b</span></em></strong></p>"},
        WriterCase{"nestingOrderWithoutLink",
                   {{.text = "t",
                     .bold = true,
                     .italic = true,
                     .underline = true,
                     .strikethrough = true,
                     .color = RGBA{0, 0, 0, 1},
                     .background = RGBA{1, 1, 1, 0.5}}},
                   "<p><strong><em><u><s><span style=\"color: rgb(0, 0, 0); background-color: rgba(255, 255, 255, "
                   "0.5)\">t</span></s></u></em></strong></p>"},
        WriterCase{
            "linkReplacesUnderline",
            {{.text = "go", .bold = true, .underline = true, .strikethrough = true, .link = QString("https://x")}},
            "<p><a href=\"https://x\"><strong><s>go</s></strong></a></p>"},
        WriterCase{"backgroundOnly",
                   {{.text = "h", .background = RGBA{0, 1, 0, 1}}},
                   "<p><span style=\"background-color: rgb(0, 255, 0)\">h</span></p>"},
        WriterCase{"textEscaped", {{.text = "a<b & c>d \"q\" 'a'"}}, "<p>a&lt;b &amp; c&gt;d \"q\" 'a'</p>"},
        WriterCase{"linkEscaped",
                   {{.text = "l", .link = QString("a?b=1&c=\"<>\"")}},
                   "<p><a href=\"a?b=1&amp;c=&quot;&lt;&gt;&quot;\">l</a></p>"},
        WriterCase{"emptyLink", {{.text = "l", .link = QString("")}}, "<p><a href=\"\">l</a></p>"}));

TEST(RichTextWriter, Paragraphs)
{
    // The two line feeds sit in different runs, yet they split the text as if it were one string:
    // "a", nothing, "b" followed by "c".
    const auto paragraphs = RichText::paragraphs({{.text = "a\n"}, {.text = "\nb", .italic = true}, {.text = "c"}});
    // Must stop the test on failure, because the lines below index up to element 2.
    ASSERT_EQ(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[0], (Runs{{.text = "a"}}));
    // An empty paragraph holds no runs at all, not one run with empty text.
    EXPECT_EQ(paragraphs[1], Runs{});
    EXPECT_EQ(paragraphs[2], (Runs{{.text = "b", .italic = true}, {.text = "c"}}));
    // No runs still means one empty paragraph, which agrees with the "<p></p>" expected for the
    // noRuns row.
    EXPECT_EQ(RichText::paragraphs({}).size(), 1u);
}

TEST(RichTextWriter, ListKind)
{
    // Only the marker "12. " is cut from the first run; what is left keeps its style and later
    // runs are untouched.
    const auto numbered = RichText::listKind({{.text = "12. x", .bold = true}, {.text = "y"}});
    EXPECT_EQ(numbered.kind, QString("ol"));
    EXPECT_EQ(numbered.runs, (Runs{{.text = "x", .bold = true}, {.text = "y"}}));
    // A run that held nothing but the marker disappears instead of staying behind with empty text.
    const auto bullet = RichText::listKind({{.text = "• "}, {.text = "y"}});
    EXPECT_EQ(bullet.kind, QString("ul"));
    EXPECT_EQ(bullet.runs, (Runs{{.text = "y"}}));
    const auto plain = RichText::listKind({{.text = "x. y"}});
    EXPECT_EQ(plain.kind, std::nullopt);
    EXPECT_EQ(plain.runs, (Runs{{.text = "x. y"}}));
    // With no runs there is no first run to inspect, and the answer has to be "no list".
    EXPECT_EQ(RichText::listKind({}).kind, std::nullopt);
}

TEST(RichTextWriter, ListMarkersAreWholeCharacters)
{
    // A number is any run of characters with a numeric value, in any script;
    // the marker's characters must stand alone, with no mark attached.
    const struct {
        const char* text;
        std::optional<QString> kind;
        // For rows without a kind this repeats the whole text, since a paragraph that is no list
        // item must come back unchanged.
        const char* rest;
    } cases[] = {
        {"\u4E09. three", "ol", "three"}, // CJK numeral
        {"\u5341\u4E8C. twelve", "ol", "twelve"},
        {"\u216B. Roman", "ol", "Roman"}, // Ⅻ
        {"\u00BD. half", "ol", "half"},
        {"\u0663. Arabic-Indic", "ol", "Arabic-Indic"},
        {"\U0001D7D9. double-struck", "ol", "double-struck"}, // surrogate pair
        {"\U00010107. Aegean", "ol", "Aegean"},
        {"1\u0303. accented digit", "ol", "accented digit"}, // one character: a digit with its mark
        {"1. \u0301x", std::nullopt, "1. \u0301x"},          // the space carries a mark
        {"1.\u0301 x", std::nullopt, "1.\u0301 x"},
        {"\u2022 \u0301x", std::nullopt, "\u2022 \u0301x"},
        {"\u2022\u0301 x", std::nullopt, "\u2022\u0301 x"},
        {"\U0001F600. smile", std::nullopt, "\U0001F600. smile"},
        {"\u4E00x. mixed", std::nullopt, "\u4E00x. mixed"},
        {"\u2022 bullet", "ul", "bullet"},
        {"2026. year", "ol", "year"},
    };
    for (const auto& c : cases) {
        const auto result = RichText::listKind({{.text = QString::fromUtf8(c.text)}});
        EXPECT_EQ(result.kind, c.kind) << c.text;
        EXPECT_EQ(result.runs, (Runs{{.text = QString::fromUtf8(c.rest)}})) << c.text;
    }
    // Different numerals still fall into one list, and their values are not written, only the
    // ordered kind.
    EXPECT_EQ(RichText::html({{.text = "\u4E00. a\n\u4E8C. b"}}),
              QString::fromUtf8("<ol><li data-list=\"ordered\">a</li><li data-list=\"ordered\">b</li></ol>"));
}

TEST(RichTextWriter, CSSColor)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        RGBA color;
        QString css;
    };
    // Each channel is multiplied by 255 and rounded: 0.002 gives 0.51 and so 1. Results outside
    // the signed 64-bit range stop at its limits, while 3.6e16 gives 9.18e18 and still fits. An
    // alpha of 1, 2 or NaN selects rgb(). Smaller ones select rgba() and are printed without an
    // exponent and with at least one decimal, so 1e-7 becomes 0.0000001.
    const Case cases[] = {
        {{0.5, 0.5, 0.5, 1}, "rgb(128, 128, 128)"},
        {{0, 0, 0, 0.25}, "rgba(0, 0, 0, 0.25)"},
        {{0, 0, 0, 0}, "rgba(0, 0, 0, 0.0)"},
        {{1, 1, 1, 0.1}, "rgba(255, 255, 255, 0.1)"},
        {{0, 0, 0, 1e-7}, "rgba(0, 0, 0, 0.0000001)"},
        {{0, 0, 0, -2}, "rgba(0, 0, 0, -2.0)"},
        {{0, 0, 0, 2}, "rgb(0, 0, 0)"},
        {{2, -1, 0.002, 1}, "rgb(510, -255, 1)"},    // not clamped
        {{-0.0, -0.5, 0.5, 1}, "rgb(0, -128, 128)"}, // halves away from zero
        // Components from unusual HTML never stop the writer.
        {{inf, -inf, nan, 1}, "rgb(9223372036854775807, -9223372036854775808, 0)"},
        {{1e300, -1e300, 3.6e16, 1}, "rgb(9223372036854775807, -9223372036854775808, 9180000000000000000)"},
        {{0, 0, 0, -inf}, "rgba(0, 0, 0, 0.0)"},
        {{0, 0, 0, nan}, "rgb(0, 0, 0)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RichText::cssColor(c.color), c.css) << c.css.toStdString();
}

// What reading the written HTML gives back: runs of equal style merge, line
// feeds (which the paragraph tags stand for) come back unformatted and linked
// runs come back underlined.
Runs expectedAfterRoundTrip(const Runs& runs)
{
    Runs out;
    // Takes its run by value because it may set the underline and then moves the run into the
    // result.
    auto append = [&](TextRun run) {
        // Splitting "a\n\nb" yields an empty middle piece, which must not become a run of its own.
        if (run.text.isEmpty())
            return;
        // Has to come before the style comparison; otherwise two runs with the same link, one
        // underlined and one not, would be expected apart although both come back underlined.
        if (run.link)
            run.underline = true;
        if (!out.empty() && out.back().hasSameStyle(run))
            out.back().text += run.text;
        else
            out.push_back(std::move(run));
    };
    for (const TextRun& run : runs) {
        const QStringList lines = run.text.split(u'\n');
        for (qsizetype k = 0; k < lines.size(); ++k) {
            // The feed goes in without style: bold "a\nb" becomes bold "a", plain "\n", bold "b",
            // whereas the same text unstyled merges back into one run.
            if (k > 0)
                append({.text = "\n"});
            TextRun piece = run;
            piece.text = lines[k];
            append(piece);
        }
    }
    return out;
}

TEST(RichTextRoundTrip, DocumentedCases)
{
    // The channels are whole multiples of 1/255, so rounding them to integers in the HTML loses
    // nothing.
    const RGBA grey{128 / 255.0, 64 / 255.0, 1, 0.5};
    // Numbered items here already count from 1 in each list, as in the final "1. w" after a
    // bullet, because reading renumbers them.
    const Runs cases[] = {
        {{.text = "Hello "}, {.text = "bold", .bold = true}, {.text = " world"}},
        {{.text = "a\n\nb", .italic = true}},
        {{.text = "• one\n• "}, {.text = "two", .strikethrough = true}, {.text = "\nafter"}},
        {{.text = "1. x\n2. y\n• z\n1. w"}},
        {{.text = "x", .color = grey, .background = red}, {.text = "y", .color = red}},
        {{.text = "link", .underline = true, .link = QString("https://x.test/?a=1&b=\"2\"<>")}},
        {{.text = "<&>;&amp; \"'"}, {.text = "\u00a0\t\u00a0", .bold = true}, {.text = "é😀"}},
        {{.text = "a\r\nb"}},
    };
    for (const Runs& runs : cases) {
        const QString html = RichText::html(runs);
        EXPECT_EQ(RichText::runs(html), expectedAfterRoundTrip(runs)) << html.toStdString();
    }
}

TEST(RichTextRoundTrip, WhatChangesOnTheWayBack)
{
    // Outer white space is dropped, a linked run comes back underlined and
    // numbered items are renumbered from 1 in each list.
    EXPECT_EQ(RichText::runs(RichText::html({{.text = "  a  "}})), (Runs{{.text = "a"}}));
    EXPECT_EQ(RichText::runs(RichText::html({{.text = "l", .link = QString("u")}})),
              (Runs{{.text = "l", .underline = true, .link = QString("u")}}));
    // The paragraph "c" closes the first list, so "d" starts again at 1.
    EXPECT_EQ(RichText::plainText(RichText::html({{.text = "7. a\n9. b\nc\n3. d"}})), QString("1. a\n2. b\nc\n1. d"));
}

TEST(RichTextRoundTrip, RandomRuns)
{
    // Text without list markers or outer white space; colours in steps of 1/255.
    const QString pieces[] = {"a",  "b", " ",      "\n", "\t", "<",   ">", "&", "&amp;", ";",
                              "\"", "'", "\u00a0", "é",  "😀",  "x y", "/", "=", "#"};
    const std::optional<QString> links[] = {std::nullopt, QString("https://x.test/?q=\"1\"&r=<2>"), QString("m")};
    // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced
    // with the same standard library.
    std::mt19937 random(99);
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    auto colour = [&]() -> std::optional<RGBA> {
        if (below(3) == 0)
            return std::nullopt;
        // Powers of two have short exact decimal forms, so alpha survives printing and parsing
        // unchanged.
        const double alphas[] = {1, 0.5, 0.25, 0.125};
        return RGBA{below(256) / 255.0, below(256) / 255.0, below(256) / 255.0, alphas[below(4)]};
    };
    for (int round = 0; round < 500; ++round) {
        Runs runs;
        for (int r = 1 + below(6); r > 0; --r) {
            TextRun run{.bold = below(2) == 0,
                        .italic = below(3) == 0,
                        .underline = below(3) == 0,
                        .strikethrough = below(4) == 0,
                        .color = colour(),
                        .background = below(2) == 0 ? std::nullopt : colour(),
                        .link = links[below(3)]};
            for (int p = 1 + below(5); p > 0; --p)
                run.text += pieces[below(static_cast<int>(std::size(pieces)))];
            runs.push_back(run);
        }
        // Guards the outer ends, where a space, tab or line feed would be lost on reading. It
        // waits until all runs exist, and with a single run both letters land in that one.
        runs.front().text.prepend(u'x');
        runs.back().text.append(u'y');
        const QString html = RichText::html(runs);
        ASSERT_EQ(RichText::runs(html), expectedAfterRoundTrip(runs)) << html.toStdString();
    }
}

TEST(RichTextWriter, UnusualColoursStillGiveReadableHTML)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Here -1e308 is finite but overflows to minus infinity when multiplied by 255, so it ends at
    // the lower integer limit like an infinite channel.
    const Runs runs{{.text = "x", .color = RGBA{inf, std::nan(""), -1e308, 0.5}, .background = RGBA{1e30, 0, 0, -inf}}};
    const QString html = RichText::html(runs);
    EXPECT_EQ(html, "<p><span style=\"color: rgba(9223372036854775807, 0, -9223372036854775808, 0.5); "
                    "background-color: rgba(9223372036854775807, 0, 0, 0.0)\">x</span></p>");
    const Runs back = RichText::runs(html);
    // The size and the optional are asserted first because the checks after them dereference both.
    ASSERT_EQ(back.size(), 1u);
    ASSERT_TRUE(back[0].color);
    EXPECT_TRUE(std::isfinite(back[0].color->red));
    // The background was written with alpha 0.0 and comes back as no background at all.
    EXPECT_FALSE(back[0].background);
}

} // namespace
