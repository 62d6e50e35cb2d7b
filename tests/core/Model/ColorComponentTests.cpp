// Colour names and CSS colours turn components into bytes the same way, so a
// colour far out of range gives the same numbers in both.
#include "core/Model/Style/ColorName.h"
#include "core/Model/Style/RGBA.h"
#include "core/Model/RichText/RichText.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zuvo;

TEST(ColorComponent, NamesAndCSSAgreeOnOutOfRangeComponents)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, std::int64_t> bytes[] = {
        {0.5, 128},
        {-0.5 / 255, -1},
        {2, 510},
        {1e10, 2'550'000'000'000},
        {inf, std::numeric_limits<std::int64_t>::max()},
        {-inf, std::numeric_limits<std::int64_t>::min()},
        {std::nan(""), 0},
    };
    for (const auto& [component, byte] : bytes) {
        SCOPED_TRACE(component);
        EXPECT_EQ(colorComponentByte(component), byte);
        // Blue alone is the key itself; the CSS text carries the same byte.
        const RGBA blue{0, 0, component, 1};
        EXPECT_EQ(RichText::cssColor(blue), QStringLiteral("rgb(0, 0, %1)").arg(byte));
        if (byte > 255) {
            EXPECT_EQ(colorName(blue), QStringLiteral("#%1").arg(qulonglong(byte), 6, 16, QLatin1Char('0')).toUpper());
        }
    }
    // Beyond 2^31 the name once pinned the component, the CSS did not.
    EXPECT_EQ(colorName(RGBA{0, 0, 1e10, 1}), QStringLiteral("#251B7D81C00"));
}
