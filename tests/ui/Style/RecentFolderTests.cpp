// Where the file dialogs open: the folder last picked, kept in the settings, so
// a new start of the application opens them there too.
#include "ui/Style/RecentFolder.h"

#include "support/SettingsSandbox.h"
#include "support/TempDir.h"

#include <QDir>
#include <QSettings>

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
    QSettings().sync();
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    EXPECT_EQ(QSettings().value("dialogs.lastFolder").toString(), QDir::cleanPath(picked.path()));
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
        QSettings().setValue("dialogs.lastFolder", stored);
        EXPECT_EQ(RecentFolder::start(), QDir::homePath());
    }
}
