// The save status and the share bar: what the indicator shows, the save-error
// alert with Retry and Dismiss, and sharing a saved copy of the bundle.
#include "ui/BoardWindow/TitleBar/BoardShareBar.h"
#include "ui/BoardWindow/TitleBar/BundleCopy.h"
#include "ui/BoardWindow/TitleBar/SaveStatusView.h"

#include "BoardWindowTestSupport.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::bwtest;

namespace {

QPushButton* alertButton(QMessageBox& alert, const QString& title)
{
    for (QAbstractButton* button : alert.buttons())
        if (button->text() == title)
            return qobject_cast<QPushButton*>(button);
    return nullptr;
}

QString informativeText(QMessageBox& alert)
{
    auto* label = alert.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    return label ? label->text() : QString();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(SaveStatusViewTest, ShowsNothingThenUnsavedThenNotSaved)
{
    SwitchableWriter writer;
    auto document = notesDocument({test::noteAt(1, 0, 0)}, writer);
    QWidget window;
    auto* status = new SaveStatusView(*document, &window);
    EXPECT_FALSE(status->isShowingStatus());
    EXPECT_TRUE(status->label()->isHidden());

    document->markDirty();
    EXPECT_TRUE(status->isShowingStatus());
    EXPECT_EQ(status->label()->text(), QStringLiteral("Unsaved changes"));
    EXPECT_EQ(status->label()->textFormat(), Qt::PlainText);

    *writer.fails = true;
    document->save();
    EXPECT_EQ(status->label()->text(), QStringLiteral("Not saved"));
    ASSERT_NE(status->alert(), nullptr);
    EXPECT_EQ(status->alert()->text(), QStringLiteral("Could Not Save Board"));
    EXPECT_EQ(informativeText(*status->alert()), QStringLiteral("Disk full"));

    *writer.fails = false;
    document->save();
    EXPECT_FALSE(status->isShowingStatus());
    EXPECT_EQ(status->alert(), nullptr);
}

TEST(SaveStatusViewTest, DismissKeepsTheUnsavedFlagAndRetrySaves)
{
    SwitchableWriter writer;
    *writer.fails = true;
    auto document = notesDocument({test::noteAt(1, 0, 0)}, writer);
    QWidget window;
    auto* status = new SaveStatusView(*document, &window);
    document->markDirty();
    document->save();
    ASSERT_NE(status->alert(), nullptr);
    alertButton(*status->alert(), "Dismiss")->click();
    EXPECT_FALSE(document->saveError());
    EXPECT_TRUE(document->hasUnsavedChanges());
    EXPECT_EQ(status->label()->text(), QStringLiteral("Unsaved changes"));
    EXPECT_EQ(status->alert(), nullptr);

    document->save();
    ASSERT_NE(status->alert(), nullptr);
    // Retry while the cause remains: a new alert with the error.
    alertButton(*status->alert(), "Retry")->click();
    EXPECT_TRUE(document->saveError());
    ASSERT_NE(status->alert(), nullptr);
    // Retry after the cause is gone saves and clears everything.
    *writer.fails = false;
    alertButton(*status->alert(), "Retry")->click();
    EXPECT_FALSE(document->saveError());
    EXPECT_FALSE(document->hasUnsavedChanges());
    EXPECT_EQ(*writer.writes, 1);
    EXPECT_EQ(status->alert(), nullptr);
}

TEST(SaveStatusViewTest, AnErrorThatLooksLikeMarkupIsShownAsWritten)
{
    SwitchableWriter writer;
    *writer.fails = true;
    writer.failure = QStringLiteral("<b>bold</b> <a href='x'>link</a>: /tmp/<board>");
    auto document = notesDocument({test::noteAt(1, 0, 0)}, writer);
    QWidget window;
    auto* status = new SaveStatusView(*document, &window);
    document->save();
    ASSERT_NE(status->alert(), nullptr);
    auto* label = status->alert()->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), writer.failure);
}

TEST(ShareBarTest, SharingSavesFirstAndRefusesWhenTheSaveFails)
{
    test::TempDir temp;
    const QString bundle = temp.path() + "/B0A7.zuvo";
    writeFile(bundle + "/board.json", "{}");
    writeFile(bundle + "/assets/a.png", "png");
    const QString destination = temp.path() + "/Shared";
    QDir().mkpath(destination);

    SwitchableWriter writer;
    auto document = notesDocument({test::noteAt(1, 0, 0)}, writer, bundle);
    QWidget window;
    auto* bar = new BoardShareBar(*document, bundle, &window);
    int asked = 0;
    bar->setFolderChooser([&](QWidget*) -> std::optional<QString> {
        ++asked;
        return destination;
    });
    QList<QUrl> revealed;
    bar->setFileManager({[&](const QUrl& url) {
                             revealed << url;
                             return true;
                         },
                         {}});

    document->markDirty();
    *writer.fails = true;
    EXPECT_FALSE(bar->saveACopy());
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(bar->showInFileManager());
    EXPECT_TRUE(revealed.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(destination + "/B0A7.zuvo"));
    ASSERT_NE(bar->saveStatus()->alert(), nullptr); // the save error is shown

    *writer.fails = false;
    const auto copied = bar->saveACopy();
    ASSERT_TRUE(copied);
    EXPECT_EQ(*copied, destination + "/B0A7.zuvo");
    EXPECT_EQ(*writer.writes, 1);
    EXPECT_FALSE(document->hasUnsavedChanges());
    EXPECT_EQ(readFile(*copied + "/assets/a.png"), QByteArray("png"));
    EXPECT_FALSE(QFileInfo::exists(*copied + ".partial"));
    EXPECT_TRUE(bar->showInFileManager());
    ASSERT_EQ(revealed.size(), 1);
    EXPECT_EQ(revealed.front(), QUrl::fromLocalFile(bundle));
    EXPECT_EQ(bar->shareMenu()->actions().size(), 2);
    EXPECT_EQ(bar->shareMenu()->actions()[0]->text(), QString::fromUtf8("Save a Copy…"));
}

TEST(BundleCopyTest, CopiesUnderAFreeNameAndLeavesNothingBehindOnFailure)
{
    test::TempDir temp;
    const QString bundle = temp.path() + "/X.zuvo";
    writeFile(bundle + "/board.json", "{\"a\":1}");
    const QString destination = temp.path() + "/Out";
    QDir().mkpath(destination + "/X.zuvo");

    const BundleCopyResult second = copyBundleInto(bundle, destination);
    ASSERT_TRUE(second.copiedPath) << second.error.value_or("").toStdString();
    EXPECT_EQ(*second.copiedPath, destination + "/X 2.zuvo");
    EXPECT_EQ(readFile(*second.copiedPath + "/board.json"), QByteArray("{\"a\":1}"));

    const BundleCopyResult missing = copyBundleInto(temp.path() + "/Gone.zuvo", destination);
    EXPECT_FALSE(missing.copiedPath);
    EXPECT_TRUE(missing.error);
    const BundleCopyResult noFolder = copyBundleInto(bundle, temp.path() + "/NoSuchFolder");
    EXPECT_TRUE(noFolder.error);

    // An unwritable destination fails and leaves no partial copy.
    const QString locked = temp.path() + "/Locked";
    QDir().mkpath(locked);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const BundleCopyResult refused = copyBundleInto(bundle, locked);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (refused.error) { // root may write anyway
        EXPECT_TRUE(QDir(locked).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
    }
}

TEST(FileManagerRevealTest, FallsBackToTheParentFolder)
{
    QList<QUrl> opened;
    FileManagerReveal reveal{[](const QUrl&) { return false; }, [&](const QUrl& url) {
                                 opened << url;
                                 return true;
                             }};
    EXPECT_TRUE(reveal.reveal("/tmp/boards/A.zuvo"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front(), QUrl::fromLocalFile("/tmp/boards"));
}
