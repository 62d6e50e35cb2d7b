/*
 * Checks the arithmetic that turns a content width into grid columns or visible list columns, and
 * an arrow key into a selection step.
 */
#include "core/LibraryWindow/LibraryPaneLayout.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zuvo;

TEST(LibraryPaneLayout, GridColumnsFromContentWidth)
{
    // The finite cases fit columns of 200 with gaps of 16: three need 3 * 200 + 2 * 16 = 632, so
    // 631.9 gives two, and 800 stays at three because four need 848. The result stays between 1
    // and 10000, and NaN or infinity gives 1.
    const struct {
        double width;
        int columns;
    } cases[] = {
        {800, 3},
        {632, 3},
        {631.9, 2},
        {416, 2},
        {415.9, 1},
        {200, 1},
        {0, 1},
        {-500, 1},
        {1064, 5},
        {std::numeric_limits<double>::quiet_NaN(), 1},
        {std::numeric_limits<double>::infinity(), 1},
        {1e300, 10000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(libraryGridColumnCount(c.width), c.columns) << c.width;
}

TEST(LibraryPaneLayout, ListColumnsFromContentWidth)
{
    // Both thresholds are inclusive: 520 turns on the first column and 680 the second.
    const struct {
        double width;
        LibraryColumns columns;
    } cases[] = {
        {519.9, {false, false}}, {520, {true, false}}, {679.9, {true, false}},
        {680, {true, true}},     {0, {false, false}},  {libraryInitialContentWidth, {true, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(libraryColumns(c.width), c.columns) << c.width;
}

TEST(LibraryPaneLayout, ArrowSteps)
{
    using K = LibraryArrowKey;
    // In a grid, up and down jump a whole row of four; in a list they move by one and sideways
    // keys have no step.
    EXPECT_EQ(libraryArrowStep(K::up, true, 4), -4);
    EXPECT_EQ(libraryArrowStep(K::down, true, 4), 4);
    EXPECT_EQ(libraryArrowStep(K::left, true, 4), -1);
    EXPECT_EQ(libraryArrowStep(K::right, true, 4), 1);
    EXPECT_EQ(libraryArrowStep(K::up, false, 4), -1);
    EXPECT_EQ(libraryArrowStep(K::down, false, 4), 1);
    EXPECT_EQ(libraryArrowStep(K::left, false, 4), std::nullopt);
    EXPECT_EQ(libraryArrowStep(K::right, false, 4), std::nullopt);
}
