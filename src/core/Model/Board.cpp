/*
 * Counts a board's items by stored kind name and derives the visible part of a cropped picture
 * from an item's source data.
 */
#include "core/Model/Board.h"

#include <cmath>

namespace zuvo {

std::map<QString, std::int64_t> Board::kindCounts() const
{
    std::map<QString, std::int64_t> counts;
    for (const auto& item : items)
        ++counts[item.kindName()];
    return counts;
}

namespace {

std::optional<double> numberMember(const JSONValue& object, const char* key)
{
    const JSONValue* v = object.member(QString::fromLatin1(key));
    return v ? v->asNumber() : std::nullopt;
}

} // namespace

void BoardItem::setKindName(const QString& name)
{
    // Both fields change together: a leftover otherKind on a drawn kind would make otherwise equal
    // items compare unequal.
    kind = itemKindNamed(name);
    otherKind = kind == ItemKind::other ? name : QString();
}

std::optional<Rect> BoardItem::cropRect() const
{
    const JSONValue* crop = source.member(QStringLiteral("crop"));
    if (!crop)
        return std::nullopt;
    const auto x = numberMember(*crop, "x");
    const auto y = numberMember(*crop, "y");
    const auto w = numberMember(*crop, "width");
    const auto h = numberMember(*crop, "height");
    if (!x || !y || !w || !h)
        return std::nullopt;
    // Written as a negation so that NaN is rejected along with zero and negative sizes.
    if (!(*w > 0) || !(*h > 0))
        return std::nullopt;
    return Rect(*x, *y, *w, *h);
}

std::optional<Rect> BoardItem::normalizedCropRect() const
{
    const auto crop = cropRect();
    if (!crop || !image || !image->width || !image->height)
        return std::nullopt;
    const double pw = *image->width;
    const double ph = *image->height;
    if (!(pw > 0) || !(ph > 0))
        return std::nullopt;
    // For a 400 x 200 picture, the crop (100, 50, 400, 100) becomes (0.25, 0.25, 1, 0.5), and
    // clipping then cuts its width to 0.75.
    const Rect normalized(crop->origin.x / pw, crop->origin.y / ph, crop->size.width / pw, crop->size.height / ph);
    const Rect clipped = normalized.intersected(Rect(0, 0, 1, 1));
    // A crop lying wholly outside the picture counts as no crop.
    if (clipped.isEmpty())
        return std::nullopt;
    return clipped;
}

} // namespace zuvo
