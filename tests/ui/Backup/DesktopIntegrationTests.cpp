/*
 * Checks the lookup of installed applications by desktop entry over two temporary folders, and
 * that the sleep inhibitor's begin and end calls balance.
 */
#include "ui/Backup/DesktopIntegration.h"
#include "ui/Backup/SleepInhibitor.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace zuvo;

TEST(DesktopIntegration, AnApplicationIsInstalledWhenItsDesktopEntryIsThere)
{
    test::TempDir a;
    test::TempDir b;
    b.write("com.electron.realtimeboard.desktop", "[Desktop Entry]\nName=Miro\n");
    // Creates a directory with an entry's name, for the check below.
    b.write("folder.desktop/inside", "x");
    const QStringList folders{a.path(), b.path()};
    EXPECT_TRUE(isApplicationInstalled("com.electron.realtimeboard", folders));
    EXPECT_FALSE(isApplicationInstalled("com.example.absent", folders));
    EXPECT_FALSE(isApplicationInstalled("folder", folders)); // a folder is no entry
    EXPECT_FALSE(isApplicationInstalled("", folders));
    // Only a is searched, but this name climbs out of it towards b's entry; a name with a path in
    // it must not match.
    EXPECT_FALSE(isApplicationInstalled("../" + b.path().section('/', -1) + "/com.electron.realtimeboard", {a.path()}));
}

TEST(DesktopIntegration, TheSleepInhibitorBalancesBeginAndEndWhateverTheBusAnswers)
{
    SleepInhibitor inhibitor;
    inhibitor.begin("Backing up Miro boards");
    inhibitor.begin("Backing up Miro boards"); // a second begin holds no second lock
    // One end releases the lock although begin ran twice: calls are not counted.
    inhibitor.end();
    EXPECT_FALSE(inhibitor.isHeld());
    inhibitor.end();
    EXPECT_FALSE(inhibitor.isHeld());
}
