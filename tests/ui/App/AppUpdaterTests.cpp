/*
 * Checks that a fresh updater reports it cannot check for updates, and that its change signal
 * fires when the mirrored value changes, not when it repeats.
 */
#include "ui/App/AppUpdater.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace zuvo;

TEST(AppUpdater, TheNullUpdaterCannotCheckAndSignalsOnlyChanges)
{
    AppUpdater updater;
    EXPECT_FALSE(updater.canCheckForUpdates());
    QSignalSpy spy(&updater, &AppUpdater::canCheckForUpdatesChanged);
    updater.checkForUpdates();
    updater.mirror(false);
    EXPECT_EQ(spy.count(), 0);
    updater.mirror(true);
    updater.mirror(true);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(updater.canCheckForUpdates());
}
