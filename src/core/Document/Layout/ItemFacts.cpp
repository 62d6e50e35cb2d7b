/*
 * Extracts an item's outline, line kind and grid cell ids from its style and source objects.
 * readItemFacts does this in one go for a single item, while the warm functions request the same
 * memory in stages ahead of the read functions. Each stage follows pointers that the stage before
 * it requested, so steps run upwards from 0. The warm functions write no facts, and leaving them
 * out changes speed but not results.
 */
#include "core/Document/Layout/ItemFacts.h"

#include "core/Document/Layout/JSONLookup.h"
#include "core/Document/Layout/JSONPrefetch.h"
#include "core/Model/Style/StyleValues.h"

namespace zuvo {

namespace {

// A missing code compares unequal to both numbers, so it ends up straight like an unknown one.
ConnectorLineKind lineKindOf(std::optional<std::int64_t> code)
{
    if (code == 1)
        return ConnectorLineKind::elbow;
    if (code == 2)
        return ConnectorLineKind::curved;
    return ConnectorLineKind::straight;
}

// Null means either that the key is missing or that its value is not a string; callers treat both
// alike.
const QString* stringMember(const JSONObject& object, std::u16string_view key)
{
    const JSONValue* value = prefetch::findMember(object, key);
    return value ? value->asString() : nullptr;
}

// The keys the facts are read from. The warming steps request the keys of
// these lengths, which are all that findMember reads of a small object.
constexpr std::u16string_view shapeCodeKey = u"st";
constexpr std::u16string_view lineCodeKey = u"lt";
constexpr std::u16string_view cellPositionKey = u"_position";
constexpr std::u16string_view columnKey = u"column";
constexpr std::u16string_view rowKey = u"row";

} // namespace

ItemFacts readItemFacts(const BoardItem& item)
{
    ItemFacts facts;
    facts.kind = item.kind;
    // Other items keep the default outline and line kind, and their style is not touched at all.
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
        facts.shape = shapeKindFromStyleCode(styleInteger(prefetch::findMember(item.style, shapeCodeKey)));
    if (item.connector)
        facts.lineKind = lineKindOf(styleInteger(prefetch::findMember(item.style, lineCodeKey)));
}

void warmStyleFacts(const BoardItem& item, ItemKind, int step)
{
    // The steps go down the object's storage one level at a time: members, their block, then the
    // keys. Both key lengths are requested whatever the kind, since an item may need either.
    switch (step) {
    case 0:
        prefetch::members(item.style);
        break;
    case 1:
        prefetch::memberBlock(item.style);
        break;
    default:
        prefetch::keys(item.style, shapeCodeKey.size(), lineCodeKey.size());
        break;
    }
}

void readCellFacts(const BoardItem& item, ItemFacts& facts)
{
    if (!item.position.is<ItemPosition::Grid>())
        return;
    const JSONObject* source = item.source.asObject();
    const JSONValue* position = source ? prefetch::findMember(*source, cellPositionKey) : nullptr;
    const JSONObject* cell = position ? position->asObject() : nullptr;
    if (!cell)
        return;
    const QString* column = stringMember(*cell, columnKey);
    const QString* row = stringMember(*cell, rowKey);
    // One id alone cannot locate a cell, so both are required. The views point into the item's
    // source strings, so the facts must not be used after that source changes or goes away.
    if (column && row)
        facts.cell = CellIDs{keyView(*column), keyView(*row)};
}

void warmCellFacts(const BoardItem& item, int step, CellWalk& walk)
{
    if (step == 0) {
        // The walk must be kept per item between steps. A source that is not an object leaves this
        // null, and the later steps then return at once.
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
        prefetch::keys(*walk.source, cellPositionKey.size());
        break;
    case 3:
        // This step does a real lookup, relying on the lines requested by steps 0 to 2, and stores
        // the cell object for steps 4 to 6.
        if (const JSONValue* position = prefetch::findMember(*walk.source, cellPositionKey))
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
            prefetch::keys(*walk.position, columnKey.size(), rowKey.size());
        break;
    default:
        if (walk.position) {
            // Looking up the string reads the cell object's members; what is requested here is the
            // characters, which matching the ids against the grid's columns and rows will compare.
            if (const QString* column = stringMember(*walk.position, columnKey))
                prefetch::line(column->constData());
            if (const QString* row = stringMember(*walk.position, rowKey))
                prefetch::line(row->constData());
        }
        break;
    }
}

} // namespace zuvo
