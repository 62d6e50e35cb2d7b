/*
 * Checks an item for NaN and infinity, stopping at the first one found. isFiniteJSON and the array
 * and object helpers call each other, so nested values are checked to their full depth.
 */
#include "core/Document/Layout/FiniteItem.h"

#include <cmath>

namespace zuvo {

namespace {

bool finite(double v) { return std::isfinite(v); }
// A missing value counts as finite, since there is no number to reject.
bool finite(const std::optional<double>& v) { return !v || std::isfinite(*v); }

bool isFinitePosition(const ItemPosition& position)
{
    if (const auto* p = position.get<ItemPosition::Canvas>())
        return finite(p->x) && finite(p->y);
    if (const auto* p = position.get<ItemPosition::Parent>())
        return finite(p->x) && finite(p->y);
    if (const auto* p = position.get<ItemPosition::Grid>())
        return finite(p->x) && finite(p->y);
    // Positions of the remaining kinds pass without a check.
    return true;
}

bool isFiniteArray(const JSONArray& array)
{
    for (const JSONValue& v : array)
        if (!isFiniteJSON(v))
            return false;
    return true;
}

bool isFiniteObject(const JSONObject& object)
{
    for (const auto& [key, v] : object)
        if (!isFiniteJSON(v))
            return false;
    return true;
}

} // namespace

bool isFiniteJSON(const JSONValue& value)
{
    if (const auto number = value.asNumber())
        return std::isfinite(*number);
    if (const JSONArray* array = value.asArray())
        return isFiniteArray(*array);
    if (const JSONObject* object = value.asObject())
        return isFiniteObject(*object);
    // What is neither number, array nor object passes, as does an empty container.
    return true;
}

bool isFiniteItem(const BoardItem& item, bool includeData)
{
    if (!isFinitePosition(item.position) || !finite(item.rotation) || !finite(item.scale))
        return false;
    if (item.size && !(finite(item.size->width) && finite(item.size->height)))
        return false;
    if (const auto& c = item.connector) {
        if (!finite(c->start.x) || !finite(c->start.y) || !finite(c->end.x) || !finite(c->end.y))
            return false;
        // These two arrays are walked even when includeData is false.
        if (!isFiniteArray(c->waypoints) || !isFiniteArray(c->captions))
            return false;
    }
    if (item.image && !(finite(item.image->width) && finite(item.image->height)))
        return false;
    // Style and source come last, after the fixed fields, and are skipped altogether without
    // includeData; a caller passing false must not take the result as a statement about them.
    return !includeData || (isFiniteObject(item.style) && isFiniteJSON(item.source));
}

} // namespace zuvo
