/*
 * Turns an item's kind text, style and source JSON into the small typed facts that placement and
 * connector routing use. readItemFacts does this in one call, while a layout build runs the style
 * and cell readers over many items and calls the warm functions some items ahead with rising step
 * numbers. The warm functions only request memory and follow pointers, so the facts come out the
 * same without them.
 */
#include "core/Document/ItemFacts.h"

#include "core/Document/JSONLookup.h"
#include "core/Document/JSONPrefetch.h"
#include "core/Model/StyleValues.h"

#include <cstring>

namespace zuvo {

namespace {

ConnectorLineKind lineKindOf(std::optional<std::int64_t> code)
{
    // An absent code equals neither number, so a missing style and an unlisted code such as 7 both
    // give a straight line.
    if (code == 1)
        return ConnectorLineKind::elbow;
    if (code == 2)
        return ConnectorLineKind::curved;
    return ConnectorLineKind::straight;
}

const QString* stringMember(const JSONObject& object, std::u16string_view key)
{
    const JSONValue* value = prefetch::findMember(object, key);
    return value ? value->asString() : nullptr;
}

// Whether the text is the N − 1 characters of the literal.
template <std::size_t N> bool isText(std::u16string_view text, const char16_t (&literal)[N])
{
    // The length is compared first, so memcmp never reads past the end of the text. For u"shape" N
    // is 6, and exactly 5 characters must match, case included.
    return text.size() == N - 1 && std::memcmp(text.data(), literal, (N - 1) * sizeof(char16_t)) == 0;
}

} // namespace

ItemKind itemKind(const QString& kind)
{
    const std::u16string_view text = keyView(kind);
    if (isText(text, u"shape"))
        return ItemKind::shape;
    if (isText(text, u"paint"))
        return ItemKind::paint;
    return ItemKind::other;
}

ItemFacts readItemFacts(const BoardItem& item)
{
    ItemFacts facts;
    facts.kind = itemKind(item.kind);
    // When this is skipped, the shape and line kind keep the defaults of ItemFacts.
    if (hasStyleFacts(item, facts.kind))
        readStyleFacts(item, facts.kind, facts);
    readCellFacts(item, facts);
    return facts;
}

void readStyleFacts(const BoardItem& item, ItemKind kind, ItemFacts& facts)
{
    // An item that is both (a connector of kind "shape") reads "st" for its
    // outline and "lt" for its line.
    if (kind == ItemKind::shape)
        facts.shape = shapeKindFromStyleCode(styleInteger(prefetch::findMember(item.style, u"st")));
    if (item.connector)
        facts.lineKind = lineKindOf(styleInteger(prefetch::findMember(item.style, u"lt")));
}

// Each step reads what the step before it requested, so running them out of order would stall on
// memory that has not arrived.
void warmStyleFacts(const BoardItem& item, ItemKind, int step)
{
    switch (step) {
    case 0:
        prefetch::members(item.style);
        break;
    case 1:
        prefetch::memberBlock(item.style);
        break;
    default:
        prefetch::keys(item.style, 2); // "st" and "lt"
        break;
    }
}

void readCellFacts(const BoardItem& item, ItemFacts& facts)
{
    // The cell stays unset unless the item sits in a grid and its source has a "_position" object
    // with both ids as strings; a column without a row counts as no cell.
    if (!item.position.is<ItemPosition::Grid>())
        return;
    const JSONObject* source = item.source.asObject();
    const JSONValue* position = source ? prefetch::findMember(*source, u"_position") : nullptr;
    const JSONObject* cell = position ? position->asObject() : nullptr;
    if (!cell)
        return;
    const QString* column = stringMember(*cell, u"column");
    const QString* row = stringMember(*cell, u"row");
    if (column && row)
        facts.cell = CellIDs{keyView(*column), keyView(*row)};
}

// The walk carries pointers between steps: step 0 sets the source and step 3 the position, so all
// steps of one item share one walk and run in order. Once either is missing, the later steps do
// nothing.
void warmCellFacts(const BoardItem& item, int step, CellWalk& walk)
{
    if (step == 0) {
        walk.source = item.source.asObject();
        if (walk.source)
            prefetch::members(*walk.source);
        return;
    }
    if (!walk.source)
        return;
    switch (step) {
    case 1:
        prefetch::memberBlock(*walk.source);
        break;
    case 2:
        prefetch::keys(*walk.source, 9); // "_position"
        break;
    case 3:
        if (const JSONValue* position = prefetch::findMember(*walk.source, u"_position"))
            walk.position = position->asObject();
        if (walk.position)
            prefetch::members(*walk.position);
        break;
    case 4:
        if (walk.position)
            prefetch::memberBlock(*walk.position);
        break;
    case 5:
        if (walk.position)
            prefetch::keys(*walk.position, 6, 3); // "column" and "row"
        break;
    default:
        // The strings' characters lie behind one more pointer, so they are requested last.
        if (walk.position) {
            if (const QString* column = stringMember(*walk.position, u"column"))
                prefetch::line(column->constData());
            if (const QString* row = stringMember(*walk.position, u"row"))
                prefetch::line(row->constData());
        }
        break;
    }
}

} // namespace zuvo
