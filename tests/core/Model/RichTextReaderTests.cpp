/*
 * Tests how RichText turns HTML into a list of styled TextRuns, and the smaller parsers it offers
 * for entities, CSS declarations and colours. The parameterized cases are used twice: once to
 * compare the runs with a written expectation, and once to compare leadingRuns with the same runs
 * cut by the local cut function. Later tests cover input that is malformed, huge or random, where
 * the expected result is a rule that the runs must keep rather than a fixed text. Lengths and
 * limits count UTF-16 units, as QString does.
 */
#include "core/Model/RichText/RichText.h"
#include "support/TextRunPrinting.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>

using zuvo::RGBA;
using zuvo::RichText;
using zuvo::TextRun;
using Runs = std::vector<TextRun>;

namespace {

const RGBA red{1, 0, 0, 1};
const RGBA green{0, 1, 0, 1};

// One HTML text and the runs it must give. The name identifies the case in the test output.
struct ReaderCase {
    const char* name;
    QString html;
    Runs runs;
};

// GoogleTest finds this function by its name and the argument's type. Without it, a failing case
// could be printed as raw bytes instead of its name.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

class RichTextReaderCases : public testing::TestWithParam<ReaderCase> {};

TEST_P(RichTextReaderCases, ReadsRuns) { EXPECT_EQ(RichText::runs(GetParam().html), GetParam().runs); }

// The first `limit` characters of `runs`, a surrogate pair kept whole.
RichText::Prefix cut(const Runs& runs, qsizetype limit)
{
    // continues starts out false and is set only if text is left over.
    RichText::Prefix prefix;
    qsizetype kept = 0;
    for (const TextRun& run : runs) {
        // Takes as much of this run as the limit still allows, which is nothing once kept has
        // reached it.
        qsizetype take = std::min(run.text.size(), limit - kept);
        // The limit would fall between the halves of a pair, so the whole character is left out.
        // With "a😀" and a limit of 2, take drops from 2 to 1 and the prefix is "a". The check for
        // take > 0 comes first because it guards the index.
        if (take < run.text.size() && take > 0 && run.text[take - 1].isHighSurrogate())
            --take;
        // A run of which nothing is kept must not appear as an empty one.
        if (take > 0) {
            TextRun piece = run;
            piece.text = run.text.first(take);
            prefix.runs.push_back(std::move(piece));
            kept += take;
        }
        // Something was left behind, so the prefix ends here. When the limit equals the whole
        // length this is never reached, and continues stays false.
        if (take < run.text.size()) {
            prefix.continues = true;
            break;
        }
    }
    return prefix;
}

// Counts UTF-16 units, so an emoji outside the basic plane adds 2.
qsizetype textLength(const Runs& runs)
{
    qsizetype total = 0;
    for (const TextRun& run : runs)
        total += run.text.size();
    return total;
}

// Every limit, from none of the text to more than all of it.
void expectPrefixesOf(const QString& html)
{
    const Runs runs = RichText::runs(html);
    // The last round asks for one unit more than there is; it must give the full runs and no
    // continuation.
    for (qsizetype limit = 0; limit <= textLength(runs) + 1; ++limit) {
        const RichText::Prefix prefix = RichText::leadingRuns(html, limit);
        const RichText::Prefix expected = cut(runs, limit);
        // An ASSERT leaves this function at the first mismatch, so a broken case reports one limit
        // and not hundreds.
        ASSERT_EQ(prefix.runs, expected.runs) << html.toStdString() << " limit " << limit;
        ASSERT_EQ(prefix.continues, expected.continues) << html.toStdString() << " limit " << limit;
    }
}

TEST_P(RichTextReaderCases, APrefixIsTheBeginningOfTheRuns) { expectPrefixesOf(GetParam().html); }

// Some rules behind these cases: list items are counted by list, and data-list changes the marker
// but not the count, so the second item is "2." even after a bullet. A closing tag also closes
// what was opened inside it, while one without an opening tag is ignored. Closing p and li both
// add a line feed, hence the empty line after a paragraph in an item. A tag ends at the first ">",
// even inside quotes. White space is trimmed at the ends of the whole text, not of each run.
INSTANTIATE_TEST_SUITE_P(
    Structure, RichTextReaderCases,
    testing::Values(
        ReaderCase{"boldWordKeepsSpacesOutside",
                   "<p>Hello <b>bold</b> world</p>",
                   {{.text = "Hello "}, {.text = "bold", .bold = true}, {.text = " world"}}},
        ReaderCase{"paragraphsJoinWithLineFeed", "<p>a</p><p>b</p>", {{.text = "a\nb"}}},
        ReaderCase{"adjacentEqualStylesMerge", "<b>a</b><strong>b</strong>", {{.text = "ab", .bold = true}}},
        ReaderCase{"divAndBreak", "<div>a<br>b<BR/>c<br />d</div>", {{.text = "a\nb\nc\nd"}}},
        ReaderCase{"bulletList", "<ul><li>one</li><li>two</li></ul>", {{.text = "• one\n• two"}}},
        ReaderCase{"numberedList", "<ol><li>x</li><li>y</li></ol>", {{.text = "1. x\n2. y"}}},
        ReaderCase{"dataListOverridesListKindAndCountsEveryItem",
                   "<ol><li data-list=\"bullet\">a</li><li data-list=\"ordered\">b</li></ol>",
                   {{.text = "• a\n2. b"}}},
        ReaderCase{"orderedDataListInBulletList",
                   "<ul><li data-list=\"ordered\">a</li><li data-list=\"ordered\">b</li></ul>",
                   {{.text = "1. a\n2. b"}}},
        ReaderCase{
            "unterminatedDataListFallsBackToListKind", "<ol><li data-list=\"bullet>a</li></ol>", {{.text = "1. a"}}},
        ReaderCase{"itemOutsideList", "<li>x</li>", {{.text = "• x"}}},
        ReaderCase{"paragraphInItemLeavesEmptyLine", "<ul><li><p>x</p></li><li>y</li></ul>", {{.text = "• x\n\n• y"}}},
        ReaderCase{"nestedListsCountSeparately",
                   "<ol><li>a</li><ol><li>b</li></ol><li>c</li></ol></ol><li>d</li>",
                   {{.text = "1. a\n1. b\n2. c\n• d"}}},
        ReaderCase{
            "markersAndLineFeedsTakeTheCurrentStyle", "<b><ul><li>a</li></ul></b>", {{.text = "• a", .bold = true}}},
        ReaderCase{"strayClosingTagIgnored", "<b>x</i>y</b>z", {{.text = "xy", .bold = true}, {.text = "z"}}},
        ReaderCase{"closingOuterClosesInner",
                   "<b><i>x</b>y</i>z",
                   {{.text = "x", .bold = true, .italic = true}, {.text = "yz"}}},
        ReaderCase{"sameTagNestedRestoresInnermost",
                   "<span style=\"color: rgb(255,0,0)\"><b>a<b>b</b>c</b></span>d",
                   {{.text = "abc", .bold = true, .color = red}, {.text = "d"}}},
        ReaderCase{
            "allInlineFlags",
            "<u>u</u><s>s</s><strike>k</strike><em>e</em><i>i</i>",
            {{.text = "u", .underline = true}, {.text = "sk", .strikethrough = true}, {.text = "ei", .italic = true}}},
        ReaderCase{"tagNamesIgnoreCaseAndSurroundingSpace",
                   "< B >x</ b ><\tI>y</I>",
                   {{.text = "x", .bold = true}, {.text = "y", .italic = true}}},
        ReaderCase{"tabDoesNotEndTagName", "<b\tclass>x</b>", {{.text = "x"}}},
        ReaderCase{"longAndNonASCIINamesAreOtherTags",
                   "<StRoNg>a</sTrOnG><strongstrongstrong>b</strongstrongstrong><İ>c</İ><K>d",
                   {{.text = "a", .bold = true}, {.text = "bcd"}}},
        ReaderCase{"unknownTagsPassOver",
                   "<h1>Title</h1><table><tr><td>c</td></tr></table><!-- note -->",
                   {{.text = "Titlec"}}},
        ReaderCase{"quotesDoNotProtectGreaterThan", "<span style=\"a>b\">x</span>", {{.text = "b\">x"}}},
        ReaderCase{"lessThanWithoutGreaterThanIsText", "a < b", {{.text = "a < b"}}},
        ReaderCase{"textBetweenLessAndGreaterIsATag", "1 < 2 > 0", {{.text = "1  0"}}},
        ReaderCase{"outerWhiteSpaceTrimmedWhicheverTag",
                   "  <p> <b> \u00a0hi</b> there\u3000</p>\n<p> </p>  ",
                   {{.text = "hi", .bold = true}, {.text = " there"}}},
        ReaderCase{"whiteSpaceOnlyRunsDroppedAtEnds", "<i> </i><b>a</b><i>\n</i>", {{.text = "a", .bold = true}}},
        ReaderCase{"sourceLineBreaksAndTabsKept", "a\nb\tc\r\nd", {{.text = "a\nb\tc\r\nd"}}},
        ReaderCase{"noBreakSpaceKeptInside", "a\u00a0b", {{.text = "a\u00a0b"}}}, ReaderCase{"empty", "", {}},
        ReaderCase{"onlyTagsAndWhiteSpace", "<p> </p><br>\n<b>\t</b>", {}}));

// Declarations count on span alone, and just in double quotes. Colours are read in rgb form only,
// but the two properties react differently to one that cannot be read or is fully transparent: the
// text colour keeps the outer value, while the background is removed. In
// namedAndHexColoursInNestedSpans "b" therefore stays red but loses the green. A link is always
// underlined, and an inner link without an href hides the outer link until it closes.
INSTANTIATE_TEST_SUITE_P(
    Styles, RichTextReaderCases,
    testing::Values(
        ReaderCase{"rgbColor", "<span style=\"color: rgb(255, 0, 0)\">r</span>", {{.text = "r", .color = red}}},
        ReaderCase{"rgbaColor",
                   "<span style=\"color: rgba(0, 0, 255, 0.5)\">b</span>",
                   {{.text = "b", .color = RGBA{0, 0, 1, 0.5}}}},
        ReaderCase{"transparentColorKeepsPrevious",
                   "<span style=\"color: rgb(255,0,0)\"><span style=\"color: rgba(0,0,0,0)\">x</span></span>",
                   {{.text = "x", .color = red}}},
        ReaderCase{"transparentBackgroundRemovesIt",
                   "<span style=\"background-color: rgb(0,255,0)\">a<span style=\"background-color: "
                   "rgba(1,2,3,0)\">b</span>c</span>",
                   {{.text = "a", .background = green}, {.text = "b"}, {.text = "c", .background = green}}},
        ReaderCase{"percentagesAreNoColour", "<span style=\"color: rgb(100%, 0%, 0%)\">x</span>", {{.text = "x"}}},
        ReaderCase{"namedAndHexColoursInNestedSpans",
                   "<span style=\"color: rgb(255,0,0); background-color: rgb(0,255,0)\">a<span style=\"color: "
                   "blue; background-color: #00f\">b</span>c</span>",
                   {{.text = "a", .color = red, .background = green},
                    {.text = "b", .color = red},
                    {.text = "c", .color = red, .background = green}}},
        ReaderCase{"laterDeclarationWins",
                   "<span style=\"COLOR: rgb(0,255,0);color:rgb(255,0,0)\">x</span>",
                   {{.text = "x", .color = red}}},
        ReaderCase{"styleOfOtherTagsIgnored", "<b style=\"color: rgb(255,0,0)\">x</b>", {{.text = "x", .bold = true}}},
        ReaderCase{"singleQuotedStyleIgnored", "<span style='color: rgb(255,0,0)'>x</span>", {{.text = "x"}}},
        ReaderCase{"linkWithEntityInHref",
                   "<a href=\"https://x.test/?a=1&amp;b=2\">go</a>",
                   {{.text = "go", .underline = true, .link = QString("https://x.test/?a=1&b=2")}}},
        ReaderCase{"linkWithoutHref", "<a>go</a> on", {{.text = "go", .underline = true}, {.text = " on"}}},
        ReaderCase{"linkWithUnterminatedHref", "<a href=\"x>go</a>", {{.text = "go", .underline = true}}},
        ReaderCase{"linkInsideLinkWithoutHrefClearsLink",
                   "<a href=\"x\">a<a>b</a>c</a>",
                   {{.text = "a", .underline = true, .link = QString("x")},
                    {.text = "b", .underline = true},
                    {.text = "c", .underline = true, .link = QString("x")}}}));

// HTML and the plain text expected from it, for tests where styles do not matter.
struct TextCase {
    QString html;
    QString text;
};

TEST(RichTextReader, EntitiesInText)
{
    // Whatever is not a known entity stays as typed, including surrogates, code points above
    // 10FFFF and numbers too big for 32 bits. Names are case-sensitive, although the x of a
    // hexadecimal number is not. Decoding happens once, so "&amp;amp;" gives "&amp;", and a
    // decoded "<" does not open a tag.
    const TextCase cases[] = {
        {"a&amp;b&lt;c&gt;d&nbsp;e&#65;&#x42;&#X43;&quot;&apos;&#39;", "a&b<c>d eABC\"''"},
        {"&#128512; &#x10FFFF;", QString::fromUcs4(U"\U0001F600 \U0010FFFF")},
        {"x&foo; & y &abcdefghij; &abcdefghijk;", "x&foo; & y &abcdefghij; &abcdefghijk;"},
        {"&#xD800;&#xdfff;&#x110000;&#;&#x;&#12a;&#4294967296;",
         "&#xD800;&#xdfff;&#x110000;&#;&#x;&#12a;&#4294967296;"},
        {"a &amp", "a &amp"},
        {"&lt;b&gt;not bold&lt;/b&gt;", "<b>not bold</b>"},
        {"&amp;amp;", "&amp;"},
        {"&AMP; &Lt;", "&AMP; &Lt;"},
        {"x&#10;y", "x\ny"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RichText::plainText(c.html), c.text) << c.html.toStdString();
    // The entity's text takes the current style.
    EXPECT_EQ(RichText::runs("a<b>&amp;</b>"), (Runs{{.text = "a"}, {.text = "&", .bold = true}}));
}

TEST(RichTextReader, CharactersAreWholeGraphemeClusters)
{
    // A combining mark joins the "<", ">" or ";" before it, which then no
    // longer opens or closes a tag or ends an entity.
    const TextCase cases[] = {
        {"<\u0301b>x", "<\u0301b>x"},
        {"a&amp;\u0301", "a&amp;\u0301"},
        {"a&amp;\u0301;", "a&amp;\u0301;"},
        {"<b>x</b>\u0301y", "x</b>\u0301y"},
        {"<b\u0301>x", "x"},
    };
    // In the fourth case the first ">" still closes <b>, but the one after "/b" carries a mark, so
    // the "</b" never ends and stays in the text.
    for (const auto& c : cases)
        EXPECT_EQ(RichText::plainText(c.html), c.text) << c.html.toStdString();
    EXPECT_EQ(RichText::runs("<b>x</b\u0301>y</b>z"), (Runs{{.text = "xy", .bold = true}, {.text = "z"}}));
}

TEST(RichTextReader, TrimsWholeCharacters)
{
    // A space that carries a combining mark is one white-space character:
    // trimming takes the mark with it instead of leaving a lone mark behind.
    const TextCase cases[] = {
        {"<p> \u0301abc</p>", "abc"},
        {"<p>abc \u0301</p>", "abc"},
        {"<p>\u00A0\u0308\u0301abc\u3000\u0301</p>", "abc"},
        {"<p>\r\nabc\r\n</p>", "abc"},
        {"a \u0301b", "a \u0301b"},    // inside the text it stays
        {"\u0301abc", "\u0301abc"},    // a mark with no space before it is no white space
        {"abc\u2003", "abc"},          // em space
        {"\U0001F600 ", "\U0001F600"}, // a surrogate pair before the trimmed space
        {" \U0001F600\u0301", "\U0001F600\u0301"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RichText::plainText(c.html), c.text) << c.html.toStdString();
    // A run of white space with its marks is blank, and goes as a whole.
    EXPECT_EQ(RichText::runs("<b> \u0301</b>x<i>\u00A0\u0301</i>"), (Runs{{.text = "x"}}));
    // Tag names and style declarations are trimmed the same way.
    EXPECT_EQ(RichText::runs("<b \u0301>x"), (Runs{{.text = "x", .bold = true}}));
    // The space before each mark is trimmed along with it, so both the name and the value come out
    // bare.
    EXPECT_EQ(RichText::cssDeclarations(u" color \u0301: red \u0301"),
              (std::vector<RichText::CSSDeclaration>{{"color", "red"}}));
}

TEST(RichTextReader, APrefixKeepsTheTrimmingOfTheWholeText)
{
    // White space at the cut is trimmed only when nothing but white space
    // follows; a character is not cut in two at the limit.
    const QString cases[] = {
        "<p>   </p><p>  a  b  </p><p> </p>",
        "<b> \u0301</b>x<i>\u00A0\u0301</i> <b>y</b>  ",
        "ab \u0301cd",
        "a\U0001F600b\U0001F600",
        "<p>\r\nabc\r\n</p>\n&nbsp; &nbsp;",
        "x<ul><li>a</li><li> </li></ul>",
        "a&amp;b &lt; <b>&#128512;</b>",
    };
    // The last text also has limits that fall beside decoded entities, one of which is an emoji of
    // two units.
    for (const QString& html : cases)
        expectPrefixesOf(html);
}

TEST(RichTextReader, APrefixOfAHugeTextReadsAboutWhatItKeeps)
{
    // Small next to the inputs below, which have at least 300,000 characters, so reading a whole
    // text would clearly break the bound.
    const qsizetype limit = 2000;
    const struct {
        const char* name;
        QString html;
    } cases[] = {
        {"one long word", "<p>" + QString("abcdefghij").repeated(30000) + "</p>"},
        {"prose", "<p>" + QString("plan the launch ").repeated(60000) + "</p>"},
        {"style runs", "<p>" + QString("<strong>bold </strong><em>italic </em>").repeated(50000) + "</p>"},
        {"accented letters", "<p>" + QString("e\u0301 ").repeated(300000) + "</p>"},
    };
    for (const auto& c : cases) {
        // The counter runs on across calls, so the cost of one call is the difference between two
        // readings. The second reading must come before the call to runs, which reads the entire
        // text.
        const std::uint64_t before = RichText::charactersRead();
        const RichText::Prefix prefix = RichText::leadingRuns(c.html, limit);
        const std::uint64_t read = RichText::charactersRead() - before;
        const RichText::Prefix expected = cut(RichText::runs(c.html), limit);
        EXPECT_EQ(prefix.runs, expected.runs) << c.name;
        EXPECT_TRUE(prefix.continues) << c.name;
        // The bound is 16 * 2000 + 8192 = 40192 characters. It depends on the limit and not on the
        // size of the HTML, leaving room for tags and for looking ahead.
        EXPECT_LT(read, std::uint64_t(16 * limit + 8192)) << c.name << ": read " << read << " of " << c.html.size();
    }
}

TEST(RichTextReader, EntityAtReportsTheEnd)
{
    // The second member is the index just past the ";". In "x&amp;y" the entity fills places 1 to
    // 5, so the end is 6.
    EXPECT_EQ(RichText::entityAt(u"x&amp;y", 1), (RichText::Entity{"&", 6}));
    EXPECT_EQ(RichText::entityAt(u"&#x41;", 0), (RichText::Entity{"A", 6}));
    EXPECT_EQ(RichText::entityAt(u"&amp", 0), std::nullopt);
    EXPECT_EQ(RichText::entityAt(u"x&amp;", 0), std::nullopt); // not at an "&"
    EXPECT_EQ(RichText::entityAt(u"&amp;", 5), std::nullopt);  // past the end
    EXPECT_EQ(RichText::entityAt(u"&amp;", -1), std::nullopt);
    EXPECT_EQ(RichText::entityAt(u"&lt;;", 0), (RichText::Entity{"<", 4})); // the first ";" ends it
    // The first ";" ends the name, here the unknown "x". The search does not go on to a later ";".
    EXPECT_EQ(RichText::entityAt(u"&x;lt;", 0), std::nullopt);
}

TEST(RichTextReader, DecodeEntityNames)
{
    EXPECT_EQ(RichText::decodeEntity(u"quot"), QString("\""));
    EXPECT_EQ(RichText::decodeEntity(u"nbsp"), QString(" "));
    // Code point 0 is accepted and gives a string of one null character, not an empty string.
    EXPECT_EQ(RichText::decodeEntity(u"#0"), QString(QChar(0)));
    EXPECT_EQ(RichText::decodeEntity(u"#x1F600"), QString::fromUcs4(U"\U0001F600"));
    // Leading zeros do not matter; what is limited is the value, as the next check shows.
    EXPECT_EQ(RichText::decodeEntity(u"#00000000065"), QString("A"));
    EXPECT_EQ(RichText::decodeEntity(u"#99999999999999999999"), std::nullopt);
    // A general number parser would accept a sign, so signs have to be refused explicitly, in both
    // decimal and hexadecimal form.
    EXPECT_EQ(RichText::decodeEntity(u"#+65"), std::nullopt);
    EXPECT_EQ(RichText::decodeEntity(u"#-1"), std::nullopt);
    EXPECT_EQ(RichText::decodeEntity(u"#x-1"), std::nullopt);
    EXPECT_EQ(RichText::decodeEntity(u"#\u0661"), std::nullopt); // only ASCII digits
    EXPECT_EQ(RichText::decodeEntity(u""), std::nullopt);
    EXPECT_EQ(RichText::decodeEntity(u"copy"), std::nullopt);
}

TEST(RichTextReader, NumericEntitiesGiveEveryCodePointTheyName)
{
    // U+FEFF doubles as the byte order mark, which a text conversion may drop from the start of
    // its input. An entity that names it must still give the character.
    const QString mark(QChar(0xFEFF));
    for (const char16_t* name : {u"#xFEFF", u"#xfeff", u"#65279"})
        EXPECT_EQ(RichText::decodeEntity(name), mark);
    // The mark is not white space either, so trimming leaves it at both ends.
    EXPECT_EQ(RichText::plainText(QStringLiteral("<p>&#xFEFF;Task&#65279;</p>")), mark + "Task" + mark);
}

TEST(RichTextReader, DecodeAttributeEntities)
{
    // Unknown names and a lone "&" stay as they are. "&#x26;" gives "&", and the "amp;" after it
    // is not decoded a second time.
    EXPECT_EQ(RichText::decodeAttributeEntities(u"a&amp;b&quot;c&zz;&#x26;amp;&"), QString("a&b\"c&zz;&amp;&"));
    EXPECT_EQ(RichText::decodeAttributeEntities(u""), QString());
}

TEST(RichTextReader, CSSDeclarations)
{
    using D = RichText::CSSDeclaration;
    // Names are put in lower case, and the first colon splits name from value, so "a:b:c" gives
    // "b:c". A part with no colon or no name is dropped. Spaces and tabs around a value are
    // trimmed, but a line feed is kept.
    EXPECT_EQ(RichText::cssDeclarations(u"color: red;;  Background-Color :\t#fff ; :x; novalue; a:b:c;font:\nbig"),
              (std::vector<D>{{"color", "red"}, {"background-color", "#fff"}, {"a", "b:c"}, {"font", "\nbig"}}));
    EXPECT_EQ(RichText::cssDeclarations(u" : ; ;"), std::vector<D>{});
    // An empty value is kept, while the empty names above are not.
    EXPECT_EQ(RichText::cssDeclarations(u"x:"), (std::vector<D>{{"x", ""}}));
}

TEST(RichTextReader, ParseCSSColor)
{
    // A CSS colour text and the colour expected, or none if it is not accepted.
    struct Case {
        const char16_t* text;
        std::optional<RGBA> color;
    };
    // The first three numbers are divided by 255 and a fourth is the alpha as it stands; further
    // numbers are ignored, and so are commas and slashes. At least three are needed, and an alpha
    // of zero or less gives no colour. Pieces that are not numbers are skipped: "100%, 0.5" leaves
    // 0.5 as the alpha, and "rgb(inf, nan, 1, 2)" is left with two numbers, too few. The text has
    // to start with "rgb", in any case.
    const Case cases[] = {
        {u"rgb(255, 0, 0)", red},
        {u"RGBA(0 0 255 / 0.5)", RGBA{0, 0, 1, 0.5}},
        {u"rgba(51,102,153,1)", RGBA{0.2, 0.4, 0.6, 1}},
        {u"rgb(1,2,3,0.5,9)", RGBA{1 / 255.0, 2 / 255.0, 3 / 255.0, 0.5}},
        {u"rgb(300, -51, 0, 2)", RGBA{300 / 255.0, -0.2, 0, 2}}, // not clamped
        {u"rgb(+255, .5e1, 2.)", RGBA{1, 5 / 255.0, 2 / 255.0, 1}},
        {u"rgbx(0, 0, 0) trailing", RGBA{0, 0, 0, 1}},
        {u"rgb(255, 0, 0, 100%, 0.5)", RGBA{1, 0, 0, 0.5}}, // a percentage is skipped
        {u"rgb(1, 2, 3e-400)", RGBA{1 / 255.0, 2 / 255.0, 0, 1}},
        {u"rgba(0,0,0,0)", std::nullopt},
        {u"rgba(0,0,0,-1)", std::nullopt},
        {u"rgba(0,0,0,1e-400)", std::nullopt},
        {u"rgb(1,2)", std::nullopt},
        {u"rgb)1,2,3(", std::nullopt},
        {u"rgb 1 2 3", std::nullopt},
        {u"rgb(1,2,3", std::nullopt},
        {u"red", std::nullopt},
        {u"#ff0000", std::nullopt},
        {u" rgb(1,2,3)", std::nullopt},
        {u"rgb(100%, 0%, 0%)", std::nullopt},
        {u"rgb(1e400, 0, 0)", std::nullopt},    // too large for a double: no number
        {u"rgb(inf, nan, 1, 2)", std::nullopt}, // words are no numbers
        {u"rgb(0x10, 1, 2)", std::nullopt},
        {u"rgb(1e, 1, 2)", std::nullopt},
        {u"rgb(., 1, 2)", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RichText::parseCSSColor(c.text), c.color) << QString::fromUtf16(c.text).toStdString();
}

// Input that could make a careless parser crash, recurse or take quadratic time.
TEST(RichTextReader, MalformedAndHugeInputDegrades)
{
    // Broken and unfinished pieces of markup, with lone surrogates, a null character and marks
    // that join their neighbours.
    const QString fragments[] = {
        "<",
        ">",
        "&",
        "&#",
        "&#x",
        "<<<<",
        "<b",
        "</",
        "<>",
        "</>",
        "< >",
        "<//>",
        "<a href=\"",
        "<span style=\"",
        "<span style=\"color:\">x",
        "<span style=\";;;:::\">x",
        "<li data-list=\"",
        "</ul></ol></li>",
        "&;",
        "<p",
        "<br",
        "\"",
        "'",
        "\u0301",
        "<\u200d>",
        QString(QChar(0xD800)),
        QString(QChar(0xDC00)) + "<b>",
        QString(QChar(0)),
    };
    for (const auto& fragment : fragments) {
        // Puts the piece alone, at both ends of a text, and around complete tags. The result is
        // not compared, since reaching the end without a crash is the point.
        for (const auto& html : {fragment, fragment + "x" + fragment, "a" + fragment + "<b>c</b>" + fragment})
            (void)RichText::runs(html);
    }

    // Invalid UTF-8 arrives as replacement characters and stays text.
    const QString decoded = QString::fromUtf8(QByteArray("<b>\xff\xfe\xc3</b>\xed\xa0\x80"));
    // The first three bad bytes take places 3 to 5, after "<b>". With "</b>" at 6 to 9, the rest
    // starts at 10, however many replacement characters the last bytes give.
    EXPECT_EQ(RichText::plainText(decoded), decoded.mid(3, 3) + decoded.mid(10));

    // Deep enough that a parser calling itself for each open tag would be likely to exhaust the
    // stack.
    const int depth = 20000;
    QString deep = QString("<b><i><span style=\"color: rgb(255,0,0)\">").repeated(depth) + "x";
    // 60,000 tags are open, yet they all set the same three styles, so one run comes out.
    EXPECT_EQ(RichText::runs(deep), (Runs{{.text = "x", .bold = true, .italic = true, .color = red}}));
    deep += QString("</i>").repeated(depth) + "y" + QString("</b>").repeated(depth) + "z";
    // Each "</i>" closes one level; the last closes the outermost "<i>" and
    // with it every tag opened inside, leaving only the outermost "<b>".
    EXPECT_EQ(
        RichText::runs(deep),
        (Runs{{.text = "x", .bold = true, .italic = true, .color = red}, {.text = "y", .bold = true}, {.text = "z"}}));

    // No ">" ever comes, so the whole text stays. Searching to the end again from each "<" would
    // take quadratic time; the next line does the same for "&" without ";".
    EXPECT_EQ(RichText::plainText(QString("<a").repeated(500000)), QString("<a").repeated(500000));
    EXPECT_EQ(RichText::plainText(QString("&amp").repeated(300000)), QString("&amp").repeated(300000));
    // The five surplus "</ul>" are ignored, so "b" is an item outside a list and gets a bullet. No
    // "</li>" occurs, so no line feed separates the items.
    EXPECT_EQ(
        RichText::plainText(QString("<ul>").repeated(depth) + "<li>a" + QString("</ul>").repeated(depth + 5) + "<li>b"),
        QString("• a• b"));
    // Neighbouring runs differ in style and cannot merge: 50,000 repeats of two runs give 100,000.
    const QString many = QString("<b>a</b><i>b</i>").repeated(50000);
    EXPECT_EQ(RichText::runs(many).size(), 100000u);
}

TEST(RichTextReader, RandomMarkupKeepsRunInvariants)
{
    // Mostly fragments that mean something only when joined, such as "&", "#x4" and ";". Random
    // sequences of them form both valid and broken tags, entities, styles and lists.
    const QString tokens[] = {
        "<",
        ">",
        "/",
        "&",
        ";",
        "amp",
        "#x4",
        "#6",
        "b",
        "i",
        "u",
        "s",
        "a",
        "p",
        "li",
        "ul",
        "ol",
        "br",
        "span",
        " href=\"",
        " style=\"",
        "color: rgb(1,2,3",
        "background-color:rgba(9,9,9,0)",
        ")",
        "\"",
        " ",
        "\n",
        "\t",
        "\u00a0",
        "x",
        "é",
        "\u0301",
        "😀",
        QString(QChar(0xDBFF)),
        "data-list=\"ordered",
    };
    // The seed is fixed so that a failing text comes up again on the next run.
    std::mt19937 random(1234);
    // Both ends of the distribution are included, hence the size less one.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(tokens) - 1);
    std::uniform_int_distribution<int> length(0, 60);
    for (int round = 0; round < 3000; ++round) {
        QString html;
        for (int k = length(random); k > 0; --k)
            html += tokens[pick(random)];
        const Runs runs = RichText::runs(html);
        // Two rules hold for any input: no run is empty, and neighbours differ in style, since
        // equal ones should have been merged.
        for (std::size_t k = 0; k < runs.size(); ++k) {
            ASSERT_FALSE(runs[k].text.isEmpty()) << html.toStdString();
            if (k > 0) {
                ASSERT_FALSE(runs[k].hasSameStyle(runs[k - 1])) << html.toStdString();
            }
        }
        // front and back need at least one run, and text made of tags and white space has none.
        // Otherwise trimming must have left no space at either end.
        if (!runs.empty()) {
            ASSERT_FALSE(runs.front().text.front().isSpace()) << html.toStdString();
            ASSERT_FALSE(runs.back().text.back().isSpace()) << html.toStdString();
        }
        ASSERT_FALSE(RichText::html(runs).isEmpty());
        // Tries nothing, a few units, half, and one unit less than the whole text. For an empty
        // result the last limit is -1, so negative limits are covered too.
        for (qsizetype limit : {qsizetype(0), qsizetype(round % 7), textLength(runs) / 2, textLength(runs) - 1}) {
            const RichText::Prefix prefix = RichText::leadingRuns(html, limit);
            ASSERT_EQ(prefix.runs, cut(runs, limit).runs) << html.toStdString() << " limit " << limit;
            ASSERT_EQ(prefix.continues, cut(runs, limit).continues) << html.toStdString() << " limit " << limit;
        }
    }
}

TEST(TextRun, SameStyleIgnoresTextOnly)
{
    const TextRun a{.text = "a", .bold = true, .color = red, .link = QString("x")};
    TextRun b = a;
    b.text = "b";
    EXPECT_TRUE(a.hasSameStyle(b));
    EXPECT_NE(a, b);
    // One field is changed at a time. Copying a back into b before the next change makes sure that
    // the difference found is the new one.
    b.link.reset();
    EXPECT_FALSE(a.hasSameStyle(b));
    b = a;
    b.background = red;
    EXPECT_FALSE(a.hasSameStyle(b));
    b = a;
    // A difference in alpha alone is enough to make the styles differ.
    b.color = RGBA{1, 0, 0, 0.5};
    EXPECT_FALSE(a.hasSameStyle(b));
}

} // namespace
