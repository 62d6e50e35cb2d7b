#include "ui/App/MainWindow.h"

#include <gtest/gtest.h>

TEST(MainWindow, HasTitleAndMinimumSize)
{
    zuvo::MainWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zuvo"));
    EXPECT_EQ(window.minimumSize(), QSize(720, 480));
}
