// Board-derived doubles made into Qt's integer geometry: held within the
// limit whatever the double, with no conversion or sum that overflows (the
// sanitizer build checks the arithmetic as well as the results).
#include "core/Model/Geometry/IntegerGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zuvo;

namespace {

constexpr double twoTo53Plus1 = 9007199254740993.0; // reads as 2^53
constexpr double denormal = 1e-320;
const double infinity = std::numeric_limits<double>::infinity();
const double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(IntegerGeometry, ClampedIntCutsTowardsZeroWithinTheLimit)
{
    const int limit = integerGeometryLimit;
    const struct {
        double value;
        int expected;
    } cases[] = {
        {0, 0},
        {12.9, 12},
        {-12.9, -12},
        {denormal, 0},
        {-denormal, 0},
        {std::numeric_limits<double>::denorm_min(), 0},
        {double(limit) - 0.5, limit - 1},
        {double(limit), limit},
        {double(limit) + 1, limit},
        {twoTo53Plus1, limit},
        {-twoTo53Plus1, -limit},
        {1e308, limit},
        {-1e308, -limit},
        {infinity, limit},
        {-infinity, -limit},
        {notANumber, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clampedInt(c.value), c.expected) << c.value;
}

TEST(IntegerGeometry, ExtremeRectanglesBecomeRectanglesWithinTheLimit)
{
    const int limit = integerGeometryLimit;
    const struct {
        QRectF rect;
        QRect expected; // of toRect() and toAlignedRect() alike
    } cases[] = {
        {QRectF(twoTo53Plus1, 0, denormal, 10), QRect(limit, 0, 0, 10)},
        {QRectF(-twoTo53Plus1, -twoTo53Plus1, 1e308, 1e308),
         QRect(QPoint(-limit, -limit), QPoint(limit - 1, limit - 1))},
        {QRectF(-1e308, -1e308, 1.7e308, 1e308), QRect(QPoint(-limit, -limit), QPoint(limit - 1, -1))},
        {QRectF(1e308, 1e308, 1e308, 1e308), QRect(limit, limit, 0, 0)},
        {QRectF(0, 0, infinity, infinity), QRect(0, 0, limit, limit)},
        {QRectF(10, 20, 30, 40), QRect(10, 20, 30, 40)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clampedRect(c.rect), c.expected) << c.rect.x() << " " << c.rect.width();
        EXPECT_EQ(clampedAlignedRect(c.rect), c.expected) << c.rect.x() << " " << c.rect.width();
    }
    // A NaN edge counts as 0.
    EXPECT_EQ(clampedRect(QRectF(notANumber, 5, 10, 20)), QRect(0, 5, 0, 20));

    // Between whole pixels the two round as Qt's own conversions do.
    const QRectF fractional(0.4, 0.6, 10.2, 10.2);
    EXPECT_EQ(clampedRect(fractional), fractional.toRect());
    EXPECT_EQ(clampedAlignedRect(fractional), fractional.toAlignedRect());
}
