// Where the file dialogs open: the folder last picked, kept in the settings, so
// a new start of the application opens them there too.
#include "ui/Style/RecentFolder.h"

#include "core/Model/Settings/AppSettings.h"
#include "support/RawSettings.h"
#include "support/SettingsSandbox.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;

TEST(RecentFolderTest, ThePickedFolderIsKeptInTheSettingsAcrossStarts)
{
    SettingsSandbox settings;
    TempDir picked;
    EXPECT_EQ(RecentFolder::start(), QDir::homePath());
    RecentFolder::remember(picked.file("sub/.."));
    // Another process reads the settings file afresh, as the next start does.
    AppSettings().sync();
    EXPECT_EQ(RawSettings().value("dialogs.lastFolder").toString(), QDir::cleanPath(picked.path()));
    EXPECT_EQ(RecentFolder::start(), QDir::cleanPath(picked.path()));
    RecentFolder::forget();
    EXPECT_EQ(RecentFolder::start(), QDir::homePath());
}

TEST(RecentFolderTest, AFolderThatIsGoneOrNoFolderOpensTheHomeFolder)
{
    SettingsSandbox settings;
    TempDir temp;
    const QString file = temp.write("a.txt", "x");
    for (const QString& stored : {temp.file("gone"), file, QStringLiteral("relative/folder"), QString()}) {
        SCOPED_TRACE(stored.toStdString());
        AppSettings().setLastDialogFolder(stored);
        EXPECT_EQ(RecentFolder::start(), QDir::homePath());
    }
}
