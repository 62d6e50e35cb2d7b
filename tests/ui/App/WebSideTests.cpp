// Without its web-side plugin (there is none beside a test program) the
// application still starts, and what needs the web side says why it cannot be.
#include "core/Model/Settings/AppSettings.h"
#include "support/EventWait.h"
#include "support/TempDir.h"
#include "ui/App/BackupWindow.h"
#include "ui/App/BackupWindowScene.h"
#include "ui/App/WebSide.h"
#include "ui/App/ZuvoApp.h"

#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;

TEST(WebSideTest, AMissingPluginIsNamedAndLoadedOnlyOnce)
{
    ASSERT_FALSE(QFileInfo::exists(WebSide::pluginPath()));
    EXPECT_EQ(WebSide::shared(), nullptr);
    const QString problem = WebSide::problem();
    EXPECT_TRUE(problem.startsWith("The Miro part of Zuvo could not be loaded")) << problem.toStdString();
    EXPECT_TRUE(problem.contains("libzuvo-web.so")) << problem.toStdString();
    EXPECT_EQ(WebSide::shared(), nullptr);
    EXPECT_EQ(WebSide::problem(), problem);
}

TEST(WebSideTest, TheLibraryStartsWithoutThePluginAndTheBackupWindowSaysWhy)
{
    TempDir dir;
    qputenv("XDG_DATA_HOME", dir.file("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.file("config").toUtf8());
    AppSettings::inFile(dir.file("config/Zuvo/Zuvo.conf")).setOnboardingSeen(true);

    ZuvoApp app;
    ASSERT_FALSE(app.start().has_value());
    ASSERT_TRUE(app.mainWindow() && app.mainWindow()->isVisible());
    app.backupWindow().open();
    BackupWindow* window = app.backupWindow().window();
    ASSERT_NE(window, nullptr);
    QStringList texts;
    for (const QLabel* label : window->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(WebSide::problem())) << texts.join('|').toStdString();
    // Content that has no say in closing lets the window close.
    EXPECT_TRUE(window->close());
}
