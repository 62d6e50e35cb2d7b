/*
 * Checks the interface fonts in two ways: the name, size and text style that each one records
 * about itself, and the face Qt really loads for it. A second test asks make() for faces that do
 * not exist and looks at the weight and size of the font it returns.
 */
#include "ui/Style/Typography.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using namespace zuvo;

TEST(Typography, TheSevenInterfaceFontsHaveTheirFacesAndSizes)
{
    struct Case {
        const Typography::Font& font;
        const char* name;
        int size;
        const char* style;
        Typography::TextStyle relativeTo;
    };
    // Without a Roobert medium face the display sizes use Noto Sans SemiBold.
    const Case cases[] = {
        {Typography::displayLarge(), "NotoSans-SemiBold", 28, "SemiBold", Typography::TextStyle::largeTitle},
        {Typography::displayTitle(), "NotoSans-SemiBold", 24, "SemiBold", Typography::TextStyle::title},
        {Typography::displayTitle2(), "NotoSans-SemiBold", 18, "SemiBold", Typography::TextStyle::title2},
        {Typography::body(), "NotoSans-Regular", 14, "Regular", Typography::TextStyle::body},
        {Typography::bodySemibold(), "NotoSans-SemiBold", 14, "SemiBold", Typography::TextStyle::body},
        {Typography::headline(), "NotoSans-Bold", 14, "Bold", Typography::TextStyle::headline},
        {Typography::caption(), "NotoSans-Medium", 12, "Medium", Typography::TextStyle::caption},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.font.name, c.name);
        EXPECT_EQ(c.font.size, c.size) << c.name;
        EXPECT_EQ(c.font.relativeTo, c.relativeTo) << c.name;
        // QFontInfo describes the font Qt matched, not the one requested. A face that failed to
        // load shows up here as another family or style, even when the recorded name above is
        // right.
        const QFontInfo info(c.font.font);
        EXPECT_EQ(info.family(), "Noto Sans") << c.name;
        EXPECT_EQ(info.styleName(), c.style) << c.name;
        EXPECT_EQ(info.pixelSize(), c.size) << c.name;
    }
}

TEST(Typography, AnUnknownFaceFallsBackToTheSystemFontAtItsWeight)
{
    // The weight is read from the end of the name: "-SemiBold" gives DemiBold, "-Bold" gives Bold,
    // and a name with no suffix gives Normal.
    EXPECT_EQ(Typography::make("Missing-SemiBold", 16).weight(), QFont::DemiBold);
    EXPECT_EQ(Typography::make("Missing-Bold", 16).weight(), QFont::Bold);
    EXPECT_EQ(Typography::make("Missing", 16).weight(), QFont::Normal);
    EXPECT_EQ(Typography::make("Missing", 16).pixelSize(), 16);
}
