// The save status and the share bar: what the indicator shows, the save-error
// alert with Retry and Dismiss, and sharing a saved copy of the bundle.
#include "ui/BoardWindow/TitleBar/BoardShareBar.h"
#include "ui/Style/RecentFolder.h"
#include "support/SettingsSandbox.h"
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

// Exercises saving and sharing through the real widgets, with a document whose writer can be
// switched between failing and working and with callbacks standing in for dialogs and the
// desktop's file manager. The indicator tests walk one document through dirty, failed and saved
// states and read the label and alert after each step. The share tests go further: a save comes
// first, then a target is chosen, a replacement is confirmed if something is there, and the bundle
// folder is copied. The last tests call the naming, copying and revealing code directly, without a
// bar. Bundles are small folders written into a temporary directory, so the results are checked on
// disk.
QPushButton* alertButton(QMessageBox& alert, const QString& title)
{
    for (QAbstractButton* button : alert.buttons())
        if (button->text() == title)
            return qobject_cast<QPushButton*>(button);
    return nullptr;
}

// Reads the label Qt builds inside the message box, so the tests see the text as displayed.
// Without such a label the result is an empty string, which fails a comparison instead of
// crashing.
QString informativeText(QMessageBox& alert)
{
    auto* label = alert.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    return label ? label->text() : QString();
}

// Returns void because ASSERT_TRUE needs it; a failed open ends this helper but not the test that
// called it. The file is closed, and so flushed, when the QFile leaves scope, before the caller
// reads or copies it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates the missing parents too, which is how a bundle folder such as B0A7.zuvo comes into
    // being along with its first file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing file and an empty one both give an empty array, so callers compare with bytes that are
// not empty.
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
    // The window owns the view and is declared after the document, so it is destroyed first and
    // the view goes before the document it refers to.
    auto* status = new SaveStatusView(*document, &window);
    EXPECT_FALSE(status->isShowingStatus());
    // isHidden rather than isVisible: the window is not shown in this test, so isVisible would be
    // false whatever the view had decided.
    EXPECT_TRUE(status->label()->isHidden());

    document->markDirty();
    EXPECT_TRUE(status->isShowingStatus());
    EXPECT_EQ(status->label()->text(), QStringLiteral("Unsaved changes"));
    EXPECT_EQ(status->label()->textFormat(), Qt::PlainText);

    *writer.fails = true;
    document->save();
    EXPECT_EQ(status->label()->text(), QStringLiteral("Not saved"));
    // Stops the test here if there is no alert, since the next lines dereference it.
    ASSERT_NE(status->alert(), nullptr);
    EXPECT_EQ(status->alert()->text(), QStringLiteral("Could Not Save Board"));
    EXPECT_EQ(informativeText(*status->alert()), QStringLiteral("Disk full"));

    *writer.fails = false;
    // An ordinary save that succeeds takes the alert down as well; nobody has to press a button in
    // it.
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
    // click() runs the handlers before it returns, so the next lines see the result. Dismiss drops
    // the error but not the dirty flag, and the label falls back from "Not saved" to "Unsaved
    // changes".
    alertButton(*status->alert(), "Dismiss")->click();
    EXPECT_FALSE(document->saveError());
    EXPECT_TRUE(document->hasUnsavedChanges());
    EXPECT_EQ(status->label()->text(), QStringLiteral("Unsaved changes"));
    EXPECT_EQ(status->alert(), nullptr);

    // Dismissing silences one failure, not the following ones: the next failing save raises an
    // alert again.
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
    // Failed attempts are not counted: two saves and the first Retry failed, the second Retry
    // succeeded, so four attempts give one write.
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
    // The document was not marked dirty, yet save() still reaches the writer and reports its
    // error.
    document->save();
    ASSERT_NE(status->alert(), nullptr);
    auto* label = status->alert()->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(label, nullptr);
    // The format has to be checked beside the text: a label that rendered the tags would still
    // return the same raw string from text().
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), writer.failure);
}

TEST(ShareBarTest, SharingSavesFirstAndRefusesWhenTheSaveFails)
{
    test::SettingsSandbox settings; // the folder of a copy is remembered there
    test::TempDir temp;
    const QString bundle = temp.path() + "/B0A7.zuvo";
    writeFile(bundle + "/board.json", "{}");
    writeFile(bundle + "/assets/a.png", "png");
    const QString destination = temp.path() + "/Shared";
    // The folder must exist beforehand, because a copy into a missing folder is refused.
    QDir().mkpath(destination);

    SwitchableWriter writer;
    auto document = notesDocument({test::noteAt(1, 0, 0)}, writer, bundle);
    QWidget window;
    auto* bar = new BoardShareBar(*document, bundle, &window);
    bar->setTitleSource([] { return QStringLiteral("Groceries plan"); });
    QStringList proposals;
    // Stands in for the save dialog: it notes the proposed path, then answers with the same file
    // name inside the destination folder.
    bar->setTargetChooser([&](QWidget*, const QString& proposed) -> std::optional<QString> {
        proposals << proposed;
        return destination + "/" + QFileInfo(proposed).fileName();
    });
    QList<QUrl> revealed;
    // The first callback answers true, so the empty second one, the fallback for opening a folder,
    // must not be reached.
    bar->setFileManager({[&](const QUrl& url) {
                             revealed << url;
                             return true;
                         },
                         {}});

    document->markDirty();
    *writer.fails = true;
    // The failed save ends the action before a target is asked for, which the empty list of
    // proposals proves. Revealing the bundle follows the same rule, so an outdated board is not
    // handed on.
    EXPECT_FALSE(bar->saveACopy());
    EXPECT_TRUE(proposals.isEmpty());
    EXPECT_FALSE(bar->showInFileManager());
    EXPECT_TRUE(revealed.isEmpty());
    EXPECT_TRUE(QDir(destination).isEmpty());
    ASSERT_NE(bar->saveStatus()->alert(), nullptr); // the save error is shown

    *writer.fails = false;
    const auto copied = bar->saveACopy();
    ASSERT_TRUE(copied);
    ASSERT_EQ(proposals.size(), 1);
    // The name comes from the title, not from the bundle's own file name, B0A7.zuvo.
    EXPECT_EQ(QFileInfo(proposals.front()).fileName(), "Groceries plan.zuvo");
    EXPECT_EQ(*copied, destination + "/Groceries plan.zuvo");
    // The earlier failures did not count, and sharing the dirty document took exactly one write.
    EXPECT_EQ(*writer.writes, 1);
    EXPECT_FALSE(document->hasUnsavedChanges());
    EXPECT_EQ(readFile(*copied + "/assets/a.png"), QByteArray("png"));
    EXPECT_EQ(QDir(destination).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"Groceries plan.zuvo"});
    // A short confirmation names the copy.
    ASSERT_NE(bar->alert(), nullptr);
    EXPECT_EQ(bar->alert()->text(), "Copy Saved");
    EXPECT_TRUE(informativeText(*bar->alert()).contains("Groceries plan.zuvo"));

    EXPECT_TRUE(bar->showInFileManager());
    ASSERT_EQ(revealed.size(), 1);
    // What is revealed is the board's own bundle, not the copy just made.
    EXPECT_EQ(revealed.front(), QUrl::fromLocalFile(bundle));
    EXPECT_EQ(bar->shareMenu()->actions().size(), 2);
    // The label ends in the single ellipsis character, not three dots, hence fromUtf8.
    EXPECT_EQ(bar->shareMenu()->actions()[0]->text(), QString::fromUtf8("Save a Copy…"));
}

TEST(ShareBarTest, TheBarKeepsRoomForItsWidestStatusAndCanShowTheDotAlone)
{
    test::TempDir temp;
    SwitchableWriter writer;
    auto document = notesDocument({test::noteAt(1, 0, 0)}, writer, temp.path() + "/B.zuvo");
    QWidget window;
    auto* bar = new BoardShareBar(*document, temp.path() + "/B.zuvo", &window);
    // Measured while the document is clean, so the width must be known before the widest text has
    // been displayed.
    const int widest = bar->widestPanelWidth();
    EXPECT_LT(bar->panelSizeHint().width(), widest);
    document->markDirty();
    EXPECT_EQ(bar->panelSizeHint().width(), widest); // "Unsaved changes" is the widest
    EXPECT_EQ(bar->widestPanelWidth(), widest);

    bar->setCompactStatus(true);
    SaveStatusView* status = bar->saveStatus();
    EXPECT_TRUE(status->label()->isHidden());
    // With the label hidden, its text moves to the accessible name and the tooltip, so the dot
    // alone can still be understood.
    EXPECT_EQ(status->accessibleName(), QStringLiteral("Unsaved changes"));
    EXPECT_EQ(status->toolTip(), QStringLiteral("Unsaved changes"));
    EXPECT_LT(bar->panelSizeHint().width(), widest);
    // The reserved width follows the mode: in compact mode it shrinks to what the dot needs,
    // instead of keeping room for the hidden text.
    EXPECT_EQ(bar->panelSizeHint().width(), bar->widestPanelWidth());
    bar->setCompactStatus(false);
    EXPECT_FALSE(status->label()->isHidden());
    EXPECT_TRUE(status->toolTip().isEmpty());
}

TEST(ShareBarTest, ACopyIsProposedInTheLastFolderUsedElseHome)
{
    test::SettingsSandbox settings; // the folder of a copy is remembered there
    test::TempDir temp;
    const QString bundle = temp.path() + "/B0A7.zuvo";
    writeFile(bundle + "/board.json", "{}");
    const QString first = temp.path() + "/First";
    const QString picked = temp.path() + "/Picked elsewhere";
    QDir().mkpath(first);
    QDir().mkpath(picked);

    SwitchableWriter writer;
    auto document = notesDocument({test::noteAt(1, 0, 0)}, writer, bundle);
    QWidget window;
    auto* bar = new BoardShareBar(*document, bundle, &window);
    QStringList proposals;
    QString destination = first;
    bar->setTargetChooser([&](QWidget*, const QString& proposed) -> std::optional<QString> {
        // Notes just the proposed folder. The destination is captured by reference, so changing
        // the variable steers the next copy.
        proposals << QFileInfo(proposed).absolutePath();
        return destination + "/" + QFileInfo(proposed).fileName();
    });

    // The fourth copy goes to First again, where the first copy already lies, so the question must
    // be answered with yes.
    bar->setReplaceQuestion([](QWidget*, const QString&) { return true; });

    RecentFolder::forget();
    ASSERT_TRUE(bar->saveACopy());
    destination = temp.path();
    ASSERT_TRUE(bar->saveACopy());
    RecentFolder::remember(picked); // another dialog of the application chose a folder there
    destination = picked;
    ASSERT_TRUE(bar->saveACopy());
    QDir(picked).removeRecursively(); // gone since: home again
    destination = first;
    ASSERT_TRUE(bar->saveACopy());
    // Nothing remembered gives home; the copy into First makes that the second proposal; the
    // folder remembered from elsewhere overrides the second copy's own folder; once that folder is
    // deleted, home is proposed again.
    EXPECT_EQ(proposals, (QStringList{QDir::homePath(), first, picked, QDir::homePath()}));
    RecentFolder::forget();
}

TEST(ShareBarTest, ASecondCopyAsksBeforeReplacingTheFirst)
{
    test::SettingsSandbox settings; // the folder of a copy is remembered there
    test::TempDir temp;
    const QString bundle = temp.path() + "/B0A7.zuvo";
    // Version 2 is the board and version 1 the earlier copy, so the contents tell which one ended
    // up at the target. The file old.txt exists in the earlier copy alone and would survive a
    // merge.
    writeFile(bundle + "/board.json", "{\"v\":2}");
    const QString target = temp.path() + "/Groceries plan.zuvo";
    writeFile(target + "/board.json", "{\"v\":1}");
    writeFile(target + "/old.txt", "old");

    SwitchableWriter writer;
    auto document = notesDocument({test::noteAt(1, 0, 0)}, writer, bundle);
    QWidget window;
    auto* bar = new BoardShareBar(*document, bundle, &window);
    bar->setTargetChooser([&](QWidget*, const QString&) -> std::optional<QString> { return target; });
    QStringList asked;
    bool answer = false;
    bar->setReplaceQuestion([&](QWidget*, const QString& about) {
        asked << about;
        return answer;
    });

    EXPECT_FALSE(bar->saveACopy()); // declined: the first copy stays as it was
    EXPECT_EQ(asked, QStringList{target});
    EXPECT_EQ(readFile(target + "/board.json"), QByteArray("{\"v\":1}"));

    answer = true;
    // saveACopy returns an optional path, so this comparison fails both for a refusal and for a
    // wrong place.
    ASSERT_EQ(bar->saveACopy(), target);
    // The consent is not remembered: the second attempt asked again.
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(readFile(target + "/board.json"), QByteArray("{\"v\":2}"));
    EXPECT_FALSE(QFileInfo::exists(target + "/old.txt")); // replaced, not merged
    // Nothing else may remain beside the two bundles, such as a half-made copy or the replaced one
    // set aside.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              (QStringList{"B0A7.zuvo", "Groceries plan.zuvo"}));
}

TEST(ShareBarTest, WhereNoFileManagerAnswersAnAlertGivesTheFolder)
{
    test::TempDir temp;
    const QString bundle = temp.path() + "/B0A7.zuvo";
    writeFile(bundle + "/board.json", "{}");
    SwitchableWriter writer;
    auto document = notesDocument({test::noteAt(1, 0, 0)}, writer, bundle);
    QWidget window;
    auto* bar = new BoardShareBar(*document, bundle, &window);
    QList<QUrl> opened;
    // Both ways fail: the first callback, which would select the item, declines, and so does the
    // second, which opens a folder. Only then does the alert appear.
    bar->setFileManager({[](const QUrl&) { return false; },
                         [&](const QUrl& folder) {
                             opened << folder;
                             return false;
                         }});
    EXPECT_FALSE(bar->showInFileManager());
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(bundle)}); // the bundle itself, not the Boards folder
    ASSERT_NE(bar->alert(), nullptr);
    EXPECT_EQ(bar->alert()->text(), "Could Not Show in File Manager");
    EXPECT_TRUE(informativeText(*bar->alert()).contains(bundle));
}

TEST(BundleCopyTest, ProposesTheTitleAsOneSafeFileName)
{
    // Slashes become dashes, line breaks and tabs become spaces, and outer spaces and leading dots
    // go. "  Q3 / Q4 roadmap " thus gives "Q3 - Q4 roadmap", while "..." has nothing left and
    // falls back to "Board".
    const struct {
        QString title;
        QString name;
    } cases[] = {
        {"Groceries plan", "Groceries plan.zuvo"},
        {"  Q3 / Q4 roadmap ", "Q3 - Q4 roadmap.zuvo"},
        {"..hidden", "hidden.zuvo"},
        {"a\nb\tc", "a b c.zuvo"},
        {"", "Board.zuvo"},
        {"/", "-.zuvo"},
        {"...", "Board.zuvo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bundleCopyName(c.title), c.name) << c.title.toStdString();
    // The limit counts UTF-8 bytes, not characters: 300 letters of two bytes make 600 bytes, and
    // the result with its ending must fit in 255.
    const QString longName = bundleCopyName(QString(300, QChar(0x00e9)));
    EXPECT_LE(longName.toUtf8().size(), 255);
    EXPECT_TRUE(longName.endsWith(".zuvo"));
    // Each emoji takes four bytes in UTF-8 and two units in a QString. Eighty make 320 bytes, so
    // the name must be cut; with the five characters of ".zuvo" removed, it may not end in the
    // first half of a pair.
    const QString emoji = bundleCopyName(QString::fromUtf8("\xF0\x9F\x98\x80").repeated(80));
    EXPECT_FALSE(emoji.chopped(5).back().isHighSurrogate()); // never half a character
}

TEST(BundleCopyTest, CopiesToTheTargetAndLeavesNothingBehindOnFailure)
{
    test::TempDir temp;
    const QString bundle = temp.path() + "/X.zuvo";
    writeFile(bundle + "/board.json", "{\"a\":1}");
    const QString destination = temp.path() + "/Out";
    // An empty folder is enough to count as taken.
    QDir().mkpath(destination + "/Taken.zuvo");

    const Result<QString> copied = copyBundleTo(bundle, destination + "/Plan.zuvo", false);
    ASSERT_TRUE(copied) << copied.error().toStdString();
    EXPECT_EQ(readFile(copied.value() + "/board.json"), QByteArray("{\"a\":1}"));

    struct Refused {
        const char* why;
        QString target;
    };
    // The third argument forbids replacing. A target inside the bundle would make the copy part of
    // its own source. Each refusal must also carry a message, since that is what a user gets to
    // read.
    for (const Refused& c :
         {Refused{"taken, not replacing", destination + "/Taken.zuvo"},
          Refused{"no such folder", temp.path() + "/NoSuchFolder/Plan.zuvo"},
          Refused{"inside the bundle", bundle + "/Plan.zuvo"}, Refused{"the bundle itself", bundle}}) {
        const Result<QString> refused = copyBundleTo(bundle, c.target, false);
        EXPECT_FALSE(refused) << c.why;
        EXPECT_FALSE(refused.error().isEmpty()) << c.why;
    }
    // Replacing a folder that holds the bundle would delete the board.
    const Result<QString> parent = copyBundleTo(bundle, temp.path(), true);
    EXPECT_FALSE(parent);
    EXPECT_EQ(readFile(bundle + "/board.json"), QByteArray("{\"a\":1}"));
    EXPECT_FALSE(copyBundleTo(temp.path() + "/Gone.zuvo", destination + "/Gone.zuvo", false));

    // An unwritable destination fails and leaves no partial copy.
    const QString locked = temp.path() + "/Locked";
    QDir().mkpath(locked);
    // The owner may still list and enter the folder, but creating anything in it fails.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const Result<QString> refused = copyBundleTo(bundle, locked + "/Plan.zuvo", false);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!refused) { // root may write anyway
        // Hidden entries count too, so a partial copy under a dotted name would be found.
        EXPECT_TRUE(QDir(locked).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
    }
    // Plan.zuvo from the successful copy and the untouched Taken.zuvo are left; the refused
    // attempts, including the one with a missing source, added nothing.
    EXPECT_EQ(QDir(destination).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              (QStringList{"Plan.zuvo", "Taken.zuvo"}));
}

TEST(FileManagerRevealTest, OpensTheFolderItselfWhereNoFileManagerSelectsIt)
{
    test::TempDir temp;
    const QString bundle = temp.path() + "/A.zuvo";
    writeFile(bundle + "/board.json", "{}");
    QList<QUrl> opened;
    FileManagerReveal reveal{[](const QUrl&) { return false; },
                             [&](const QUrl& url) {
                                 opened << url;
                                 return true;
                             }};
    EXPECT_TRUE(reveal.reveal(bundle));
    EXPECT_TRUE(reveal.reveal(bundle + "/board.json")); // a file: the folder holding it
    // The bundle is a folder and is opened itself, not its parent; for board.json the folder
    // holding it is opened, which gives the same address twice.
    EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(bundle), QUrl::fromLocalFile(bundle)}));
}
