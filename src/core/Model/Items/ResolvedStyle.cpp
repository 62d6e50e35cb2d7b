/*
 * Turns an item's style keys into concrete colours, sizes, alignments and line ends. resolve()
 * starts from base(), reads the keys common to all kinds, then hands over to the rules of the
 * item's kind. These overwrite common values where the kind differs, so they must run second. Keys
 * that are missing or unreadable fall back to defaults, and a table cell also takes values from
 * its grid when one is passed.
 */
#include "core/Model/Items/ResolvedStyle.h"

#include "core/Model/BoardItem.h"
#include "core/Model/Items/GridGeometry.h"
#include "core/Model/Style/StyleValues.h"

namespace zuvo {

namespace {

const RGBA black{0, 0, 0, 1};
const RGBA white{1, 1, 1, 1};
const RGBA tableBorder{0.8, 0.8, 0.82, 1};
const RGBA stickyYellow{1, 0.95, 0.55, 1};
const RGBA frameText{0.4, 0.4, 0.4, 1};

const JSONValue* key(const JSONObject& style, const char* name) { return style.find(QString::fromLatin1(name)); }

const QString* stringKey(const JSONObject& style, const char* name)
{
    const JSONValue* value = key(style, name);
    return value ? value->asString() : nullptr;
}

double positiveOr(const JSONObject& style, const char* name, double fallback)
{
    return stylePositiveNumber(key(style, name)).value_or(fallback);
}

// A missing code counts as 0. Integers other than 0 and 1, negative ones included, give a filled
// head.
ArrowHead arrowHead(const JSONValue* value)
{
    const auto code = styleInteger(value);
    if (!code || *code == 0)
        return ArrowHead::none;
    return *code == 1 ? ArrowHead::open : ArrowHead::filled;
}

// The keys every kind reads: font family, the four flags, alignment, text colour.
void applyCommon(const JSONObject& style, ResolvedStyle& resolved)
{
    // The family from base() stays when the key is missing, while the fields below are overwritten
    // in either case.
    if (const QString* family = stringKey(style, "ffn"))
        resolved.fontFamily = *family;
    resolved.bold = styleFlag(key(style, "b"));
    resolved.italic = styleFlag(key(style, "i"));
    resolved.underline = styleFlag(key(style, "u"));
    resolved.strikethrough = styleFlag(key(style, "s"));
    resolved.horizontal = horizontalAlignmentFromStyleLetter(stringKey(style, "ta"));
    resolved.vertical = verticalAlignmentFromStyleLetter(stringKey(style, "tav"));
    resolved.textColor = RGBA::fromStyleNumber(key(style, "tc"), 1).value_or(black);
}

void applySticker(const JSONObject& style, ResolvedStyle& resolved)
{
    resolved.fill = RGBA::fromStyleNumber(key(style, "sbc"), 1).value_or(stickyYellow);
    // Without a positive "fs" the size is 16 and the text is marked as auto-fitting; "fs" 20 gives
    // a fixed 20.
    const auto size = stylePositiveNumber(key(style, "fs"));
    resolved.fontSize = size.value_or(16);
    resolved.autoFitsText = !size.has_value();
}

void applyText(const JSONObject& style, ResolvedStyle& resolved)
{
    // There is no fallback colour here, unlike for stickers and frames: without a readable "bc"
    // the text has no fill.
    resolved.fill = RGBA::fromStyleNumber(key(style, "bc"), styleOpacity(key(style, "bo")));
    resolved.fontSize = positiveOr(style, "fs", 14);
    // Text boxes read left-aligned unless "ta" says otherwise.
    const QString* letter = stringKey(style, "ta");
    // applyCommon() has already set an alignment for a missing letter, so the key is read again to
    // tell missing from given. A "ta" that is not a string counts as missing.
    resolved.horizontal = letter ? horizontalAlignmentFromStyleLetter(letter) : HorizontalAlignment::left;
    // Replaces what applyCommon() took from "tav", which therefore has no effect on text boxes.
    resolved.vertical = VerticalAlignment::top;
    ResolvedStyle::applyBorder(style, resolved);
}

void applyShape(const JSONObject& style, ResolvedStyle& resolved)
{
    // Alignment and text colour stay as applyCommon() read them.
    resolved.fill = RGBA::fromStyleNumber(key(style, "bc"), styleOpacity(key(style, "bo")));
    resolved.fontSize = positiveOr(style, "fs", 14);
    resolved.shape = shapeKindFromStyleCode(styleInteger(key(style, "st")));
    ResolvedStyle::applyBorder(style, resolved);
}

void applyFrame(const JSONObject& style, ResolvedStyle& resolved)
{
    resolved.fill = RGBA::fromStyleNumber(key(style, "bc"), 1).value_or(white);
    resolved.fontSize = positiveOr(style, "fs", 14);
    // Border keys in a frame's style are not read; colour and width are fixed.
    resolved.borderColor = tableBorder;
    resolved.borderWidth = 1;
    // Read a second time because applyCommon() has turned a missing colour into black, which can
    // no longer be told from a chosen black.
    resolved.textColor = RGBA::fromStyleNumber(key(style, "tc"), 1).value_or(frameText);
}

// Fill and border are fixed, so the item's own style cannot change them.
void applyGrid(ResolvedStyle& resolved)
{
    resolved.fill = white;
    resolved.borderColor = tableBorder;
    resolved.borderWidth = 1;
}

// A table cell: fixed defaults, then whatever the table's styling sets for it.
void applyGridText(const BoardItem& item, const GridGeometry* grid, ResolvedStyle& resolved)
{
    // These replace the item's own size and alignments, while its text colour and bold flag hold
    // unless the table's styling sets them.
    resolved.fontSize = 14;
    resolved.horizontal = HorizontalAlignment::center;
    resolved.vertical = VerticalAlignment::middle;
    resolved.borderColor = tableBorder;
    resolved.borderWidth = 1;
    if (!grid)
        return;
    const auto position = GridGeometry::cellPosition(item);
    if (!position)
        return;
    const GridCellStyle cell = grid->cellStyle(position->column, position->row);
    // Assigned without a test, so a cell whose styles set no fill ends up with none. The values
    // below are copied only when present, and a present false does switch bold off.
    resolved.fill = cell.fill;
    if (cell.textColor)
        resolved.textColor = *cell.textColor;
    if (cell.bold)
        resolved.bold = *cell.bold;
    if (cell.fontSize)
        resolved.fontSize = *cell.fontSize;
    if (cell.alignment)
        resolved.horizontal = *cell.alignment;
}

} // namespace

ResolvedStyle ResolvedStyle::resolve(const BoardItem& item, const GridGeometry* grid)
{
    ResolvedStyle resolved = base();
    const JSONObject& style = item.style;
    applyCommon(style, resolved);

    switch (item.kind) {
    case ItemKind::sticker:
        applySticker(style, resolved);
        break;
    case ItemKind::text:
        applyText(style, resolved);
        break;
    case ItemKind::shape:
        applyShape(style, resolved);
        break;
    case ItemKind::grid:
        applyGrid(resolved);
        break;
    case ItemKind::gridText:
        applyGridText(item, grid, resolved);
        break;
    case ItemKind::frame:
        applyFrame(style, resolved);
        break;
    case ItemKind::line:
    case ItemKind::paint:
        applyLine(item.kind, style, resolved);
        break;
    case ItemKind::image:
        applyBorder(style, resolved);
        break;
    // These kinds have no rules of their own and keep the base and common values.
    case ItemKind::kanban:
    case ItemKind::other:
        break;
    }
    return resolved;
}

void ResolvedStyle::applyBorder(const JSONObject& style, ResolvedStyle& resolved)
{
    resolved.borderColor = RGBA::fromStyleNumber(key(style, "brc"), styleOpacity(key(style, "bro")));
    // A border needs both parts: "brw" 3 without a readable "brc" gives width 0, as does a colour
    // without a positive "brw". The corner radius does not depend on either.
    resolved.borderWidth = resolved.borderColor ? positiveOr(style, "brw", 0) : 0;
    resolved.cornerRadius = positiveOr(style, "brr", 0);
}

void ResolvedStyle::applyLine(ItemKind kind, const JSONObject& style, ResolvedStyle& resolved)
{
    const bool paint = kind == ItemKind::paint;
    // Only paint strokes read "lo"; a line's colour is given alpha 1.
    const double alpha = paint ? styleOpacity(key(style, "lo")) : 1;
    resolved.lineColor = RGBA::fromStyleNumber(key(style, "lc"), alpha).value_or(black);
    // The two kinds store their width under different keys. The key and default for paint match
    // those in paintStroke(), so change them together.
    resolved.lineWidth = paint ? positiveOr(style, "t", 4) : positiveOr(style, "ls", 2);
    if (kind != ItemKind::line)
        return; // paint strokes keep both heads none
    resolved.endArrow = arrowHead(key(style, "a_end"));
    resolved.startArrow = arrowHead(key(style, "a_start"));
}

} // namespace zuvo
