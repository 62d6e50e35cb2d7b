// The icon names: each stands for the glyph meant, all are written alike, two
// names share a glyph only where chosen to, and a name the table lacks is
// drawn as the placeholder.
#include "ui/Style/AppIcon.h"

#include <QImage>
#include <QMap>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace zuvo;

namespace {

// The glyph the icon font's shaping makes of a text: a ligature name
// becomes a single glyph.
QList<quint32> shapedGlyphs(const QString& text)
{
    // Ligatures form only when text is shaped, which a QTextLayout does as its line is laid out,
    // so the glyph runs are read after the layout has ended.
    QTextLayout layout(text, AppIcon::font(24));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<quint32> glyphs;
    // A word the font has no ligature for stays several glyphs, so it can't equal the single glyph
    // of a code point.
    for (const QGlyphRun& run : layout.glyphRuns())
        glyphs << run.glyphIndexes();
    return glyphs;
}

QImage drawn(const QString& name) { return AppIcon::pixmap(name, Qt::black, 24).toImage(); }

} // namespace

TEST(AppIconNames, EachNameStandsForItsGlyph)
{
    // Those easily confused: outline and filled forms, and names in the
    // same place of the windows.
    const struct {
        const char* name;
        const char* ligature;
    } cases[] = {
        {"edit-find", "search"},
        {"go-home", "home"},
        {"go-next", "chevron_right"},
        {"sticky-note", "sticky_note_2"},
        {"view-kanban", "view_week"},
        {"star", "star_border"},
        {"starred", "star"},
        {"cloud", "cloud"},
        {"shape-cloud", "cloud_queue"},
        {"dialog-warning", "report_problem"},
        {"dialog-warning-filled", "warning"},
        {"check-circle", "check_circle_outline"},
        {"check-circle-filled", "check_circle"},
        {"window-close", "close"},
        {"edit-clear", "cancel"},
        {"list-remove", "highlight_off"},
        {"zoom-out", "remove"},
        {"zoom-in", "add"},
        {"list-add", "add"},
        {"user-trash", "delete"},
        {"edit-delete", "delete"},
    };
    for (const auto& c : cases) {
        const auto glyph = AppIcon::glyph(QString::fromLatin1(c.name));
        ASSERT_TRUE(glyph) << c.name;
        EXPECT_EQ(glyph->ligature.toStdString(), c.ligature) << c.name;
    }
}

TEST(AppIconNames, EachLigatureAndCodepointAreTheSameGlyphOfTheFont)
{
    // Without the icon font, both sides below would come from a fallback font and prove nothing
    // about the table.
    ASSERT_TRUE(AppIcon::isFontAvailable());
    // Glyph indexes have meaning only within one font, so this must be the font that shapedGlyphs
    // lays out with.
    const QRawFont raw = QRawFont::fromFont(AppIcon::font(24));
    for (const QString& name : AppIcon::symbolNames()) {
        const auto glyph = AppIcon::glyph(name);
        ASSERT_TRUE(glyph) << name.toStdString();
        // One code point gives one glyph, even above U+FFFF, where the string holds a surrogate
        // pair. For go-next, the word chevron_right must shape to that same one-element list.
        const QList<quint32> byCodepoint = raw.glyphIndexesForString(QString::fromUcs4(&glyph->codepoint, 1));
        EXPECT_EQ(shapedGlyphs(glyph->ligature), byCodepoint) << name.toStdString();
    }
}

TEST(AppIconNames, NamesAreLowerCaseWordsJoinedByHyphensAndListedOnce)
{
    // The anchors make the whole name count: go-home fits, while edit_find, Edit-Find, a trailing
    // hyphen or a digit does not.
    const QRegularExpression form(QStringLiteral("^[a-z]+(-[a-z]+)*$"));
    QStringList names = AppIcon::symbolNames();
    // This name is painted rather than listed with the font's symbols, so it is added by hand; a
    // symbol of the same name would then show up as a duplicate.
    names << QStringLiteral("shape-diamond");
    for (const QString& name : names)
        EXPECT_TRUE(form.match(name).hasMatch()) << name.toStdString();
    QStringList once = names;
    once.removeDuplicates();
    EXPECT_EQ(once, names);
    EXPECT_TRUE(AppIcon::isPainted(QStringLiteral("shape-diamond")));
}

TEST(AppIconNames, OnlyTheChosenNamesShareAGlyph)
{
    QMap<char32_t, QStringList> namesByGlyph;
    for (const QString& name : AppIcon::symbolNames())
        namesByGlyph[AppIcon::glyph(name)->codepoint] << name;
    std::set<std::string> shared;
    for (QStringList names : namesByGlyph) {
        names.sort();
        if (names.size() > 1)
            shared.insert(names.join(QLatin1Char(' ')).toStdString());
    }
    // Each entry holds its names in alphabetical order with one space between, as the loop above
    // joins them. The sets must match both ways: a new pair fails the test, and so does a chosen
    // pair that no longer shares.
    const std::set<std::string> chosen = {
        "list-add zoom-in",
        "edit-delete user-trash",
        "checkbox shape-rounded-rectangle",
    };
    EXPECT_EQ(shared, chosen);
}

TEST(AppIconNames, ANameTheTableLacksIsDrawnAsThePlaceholder)
{
    const QImage placeholder = drawn(QStringLiteral("no-such-icon"));
    // Guards the loop below: if real names drew the placeholder too, its comparisons would pass
    // without showing anything.
    EXPECT_NE(placeholder, drawn(QStringLiteral("edit-find")));
    // Near misses of real names: lookup is exact, with no case folding, trimming or swapping of
    // underscore for hyphen, and shape-diamonds must not pass for the painted shape-diamond.
    for (const char* name : {"", "Edit-Find", "edit-find ", "edit_find", "shape-diamonds"}) {
        EXPECT_FALSE(AppIcon::glyph(QString::fromLatin1(name))) << '"' << name << '"';
        EXPECT_FALSE(AppIcon::isPainted(QString::fromLatin1(name))) << '"' << name << '"';
        EXPECT_EQ(drawn(QString::fromLatin1(name)), placeholder) << '"' << name << '"';
    }
}
