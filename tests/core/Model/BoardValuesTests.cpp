/*
 * Checks values of Board and BoardItem in memory, without JSON text or files. Items are built by
 * hand to test how the crop of an image is read and normalized, how a stored kind name sets the
 * kind, and how boards compare and count their items by kind.
 */
#include "support/ItemKindPrinting.h"

#include "core/Model/Board.h"

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

// The crop goes into the item's source under the key crop, while width and height describe the
// image itself and may be absent.
BoardItem imageItem(JSONObject crop, std::optional<double> width, std::optional<double> height)
{
    BoardItem item;
    item.kind = ItemKind::image;
    item.source = JSONObject{{"crop", JSONValue(std::move(crop))}};
    item.image = ImageResource{"r1", "b1", std::nullopt, width, height};
    return item;
}

} // namespace

TEST(BoardItem, CropRectCases)
{
    // No crop results when height is missing, when the width is 0 or when x is text instead of a
    // number.
    EXPECT_FALSE(imageItem({{"x", 0}, {"y", 0}, {"width", 10}}, 100, 50).cropRect());
    EXPECT_FALSE(imageItem({{"x", 0}, {"y", 0}, {"width", 0}, {"height", 5}}, 100, 50).cropRect());
    EXPECT_FALSE(imageItem({{"x", "0"}, {"y", 0}, {"width", 1}, {"height", 5}}, 100, 50).cropRect());

    // cropRect returns the stored x range -10 to 10 unclipped. Normalizing cuts it to 0 to 10
    // within the image and divides by the image size: 10 / 100 = 0.1 and 10 / 50 = 0.2.
    const auto clipped = imageItem({{"x", -10}, {"y", 0}, {"width", 20}, {"height", 10}}, 100, 50);
    ASSERT_TRUE(clipped.cropRect());
    EXPECT_EQ(*clipped.cropRect(), Rect(-10, 0, 20, 10));
    ASSERT_TRUE(clipped.normalizedCropRect());
    const Rect n = *clipped.normalizedCropRect();
    EXPECT_DOUBLE_EQ(n.origin.x, 0);
    EXPECT_DOUBLE_EQ(n.origin.y, 0);
    EXPECT_DOUBLE_EQ(n.size.width, 0.1);
    EXPECT_DOUBLE_EQ(n.size.height, 0.2);

    // These crops start at the right edge or beyond it, so no part of the image remains.
    EXPECT_FALSE(imageItem({{"x", 100}, {"y", 0}, {"width", 20}, {"height", 10}}, 100, 50).normalizedCropRect());
    EXPECT_FALSE(imageItem({{"x", 200}, {"y", 0}, {"width", 20}, {"height", 10}}, 100, 50).normalizedCropRect());
    const auto noSize = imageItem({{"x", 0}, {"y", 0}, {"width", 20}, {"height", 10}}, std::nullopt, 50);
    EXPECT_TRUE(noSize.cropRect());
    EXPECT_FALSE(noSize.normalizedCropRect());
}

TEST(Board, AnItemsKindIsSetFromItsStoredName)
{
    BoardItem renamed;
    renamed.setKindName(QStringLiteral("usm"));
    renamed.setKindName(QStringLiteral("frame"));
    BoardItem frame;
    frame.kind = ItemKind::frame;
    EXPECT_EQ(renamed, frame); // nothing of the earlier name is left
    EXPECT_EQ(renamed.kindName(), QStringLiteral("frame"));

    BoardItem usm;
    usm.setKindName(QStringLiteral("usm"));
    BoardItem embed;
    embed.setKindName(QStringLiteral("embed"));
    EXPECT_EQ(usm.kind, ItemKind::other);
    EXPECT_EQ(usm.kindName(), QStringLiteral("usm"));
    EXPECT_NE(usm, embed); // kinds of no drawn kind still differ by name

    Board board;
    // Counting goes by stored name, so usm and embed stay apart although both have
    // ItemKind::other.
    board.items = {usm, embed, frame, usm};
    EXPECT_EQ(board.kindCounts(), (std::map<QString, std::int64_t>{{"embed", 1}, {"frame", 1}, {"usm", 2}}));
}

TEST(Board, EqualityAndKindCounts)
{
    Board board;
    for (int i = 0; i < 3; ++i) {
        BoardItem note;
        note.id = i;
        note.kind = ItemKind::sticker;
        board.items.push_back(note);
    }
    BoardItem line;
    line.id = 9;
    line.kind = ItemKind::line;
    line.connector = Connector{};
    board.items.push_back(line);
    const auto counts = board.kindCounts();
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts.at("sticker"), 3);
    EXPECT_EQ(counts.at("line"), 1);

    Board reordered = board;
    std::swap(reordered.items[0], reordered.items[3]);
    EXPECT_NE(board, reordered);

    Board negativeZero = board;
    // -0.0 equals 0.0 as a number but differs in its bits, so the comparison must not go by bytes.
    negativeZero.items[0].rotation = -0.0;
    EXPECT_EQ(board, negativeZero);
}
