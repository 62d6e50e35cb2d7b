// The system's fonts read on a thread of their own while the caller works on:
// a font used on the main thread meanwhile waits for the reading instead of
// racing it, and the database is whole once the reading is waited for.
#include "ui/Style/FontDatabaseWarmUp.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <gtest/gtest.h>

using namespace zuvo;

TEST(FontDatabaseWarmUpTest, AFontUsedMeanwhileWaitsAndTheDatabaseIsWholeAfterwards)
{
    FontDatabaseWarmUp warmUp;
    QFont body(QStringLiteral("Noto Sans"));
    body.setPixelSize(14);
    EXPECT_GT(QFontMetrics(body).horizontalAdvance(QStringLiteral("Zuvo")), 0);
    warmUp.wait();
    warmUp.wait(); // a second wait returns at once
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Noto Sans")));
    EXPECT_EQ(QFontInfo(body).family(), QStringLiteral("Noto Sans"));
}
