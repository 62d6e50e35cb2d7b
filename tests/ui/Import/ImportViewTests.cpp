/*
 * Drives the import sheet through its real widgets and checks what a user would see: titles,
 * result rows, footer buttons and whether the sheet is still open. The fixture swaps the file
 * dialog for a scripted picker, so a test shows the sheet, answers the pending request, waits for
 * the view model to reach a state and lets the widgets settle before reading them. Substitute
 * importers hold an import at its start or make it fail. The last test leaves the scripted picker
 * out and works the actual QFileDialog.
 */
#include "core/ImportSheet/ImportSheetFixture.h"

#include "ui/Import/ImportView.h"
#include "ui/Style/RecentFolder.h"
#include "support/SettingsSandbox.h"

#include "core/Model/Files/BoardBundle.h"
#include "support/BoardBuilders.h"

#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>

#include <QTextDocumentFragment>
#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// Records each request and lets the test answer it.
class ScriptedPicker final : public FolderPicker {
public:
    // The picker itself is handed over to the view, so the test keeps hold of this shared log to
    // see requests and answer them.
    struct Log {
        int picks = 0;
        QString message;
        Completion pending;
    };
    explicit ScriptedPicker(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    void pick(QWidget*, const QString& message, Completion done) override
    {
        ++log_->picks;
        log_->message = message;
        // Stored instead of called, so the sheet goes on waiting for a folder until the test
        // answers. A new request replaces an unanswered one.
        log_->pending = std::move(done);
    }

private:
    std::shared_ptr<Log> log_;
};

// Holds every import on its worker until released.
class GatedImporter final : public CaptureImporting {
public:
    // Starts with no permits, so an import blocks as soon as it begins. Held through a pointer
    // because the import methods are const and still have to acquire it.
    std::shared_ptr<QSemaphore> gate = std::make_shared<QSemaphore>(0);
    CaptureImportResult importCapture(const QString& folder, const QString& out) const override
    {
        // Each call uses up one permit, so one release() lets one import through. A test that
        // starts an import must release it, or the worker stays blocked here.
        gate->acquire();
        return CaptureImporter().importCapture(folder, out);
    }
    std::vector<CaptureImportResult> importCaptures(const QString& folder, const QString& out) const override
    {
        gate->acquire();
        return CaptureImporter().importCaptures(folder, out);
    }
};

class ImportViewTest : public ImportSheetTest {
protected:
    std::shared_ptr<ScriptedPicker::Log> picker = std::make_shared<ScriptedPicker::Log>();
    std::vector<QUuid> opened;
    // Declared last so that it is destroyed first: its callback writes to `opened`, and its picker
    // uses the log.
    std::unique_ptr<ImportView> view;

    // The sheet asks for a folder by itself once shown, so this returns with a request pending.
    // The wait looks for a count above zero and therefore only works for the first show() of a
    // test.
    void show(std::shared_ptr<const CaptureImporting> importer = std::make_shared<CaptureImporter>())
    {
        view = std::make_unique<ImportView>(
            std::make_unique<ImportViewModel>(std::move(importer), library),
            [this](const QUuid& id) { opened.push_back(id); }, nullptr, std::make_unique<ScriptedPicker>(picker));
        view->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return picker->picks > 0; }, 2000));
    }

    // Answers the pending request; nullopt stands for a cancelled dialog.
    void pick(const std::optional<QString>& folder)
    {
        ASSERT_TRUE(picker->pending);
        // Cleared before the call, not after it: the answer may lead to a new request, whose
        // completion must not be wiped. It also makes a second answer to the same request fail the
        // check above.
        std::exchange(picker->pending, nullptr)(folder);
    }

    void pickAndWait(const QString& folder)
    {
        pick(folder);
        // A failed import ends in `finished` too, so callers have to check the texts to tell
        // success from failure.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return view->viewModel().state().kind == ImportViewModel::State::Kind::finished; }, 20000));
        QCoreApplication::processEvents();
    }

    QString text(const char* name) const
    {
        const QList<QLabel*> labels = view->findChildren<QLabel*>(QString::fromLatin1(name));
        for (QLabel* label : labels)
            if (!label->property("deleted").toBool() && label->isVisibleTo(view.get()))
                return label->text();
        return QStringLiteral("<none>");
    }

    // Visible footer buttons, left to right, with their enabled state.
    QStringList buttons() const
    {
        QList<QPushButton*> found;
        for (QPushButton* b : view->findChildren<QPushButton*>())
            if (b->isVisibleTo(view.get()))
                found.append(b);
        // findChildren() follows the object tree, not the screen, so the order comes from x().
        // Those positions are only current after a layout pass, which is why tests call settle()
        // first.
        std::sort(found.begin(), found.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
        QStringList result;
        // A disabled default button reads "Done (disabled) [default]", for example.
        for (QPushButton* b : found)
            result.append(b->text() + (b->isEnabled() ? "" : " (disabled)") + (b->isDefault() ? " [default]" : ""));
        return result;
    }

    QPushButton* button(const char* name) const
    {
        for (QPushButton* b : view->findChildren<QPushButton*>(QString::fromLatin1(name)))
            if (b->isVisibleTo(view.get()))
                return b;
        return nullptr;
    }

    // Brings the widgets to rest before they are read. processEvents() alone does not delete
    // widgets passed to deleteLater(), so their deletion is sent explicitly and old rows or
    // buttons no longer turn up in findChildren(). The layout is activated last, when only the
    // remaining widgets take up room.
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view->layout()->activate();
    }
};

QByteArray meta(const QString& id, const QString& title)
{
    // The values go into the JSON unescaped, so an id or title must not contain quotes or
    // backslashes.
    return QStringLiteral(R"({"contentId":"%1","title":"%2"})").arg(id, title).toUtf8();
}

QByteArray payload()
{
    QFile file(ZUVO_FIXTURES "/captures/parent/A Good/payload.json");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

TEST_F(ImportViewTest, FreshSheetAsksForAFolderAndCancelKeepsItIdle)
{
    show();
    EXPECT_EQ(picker->picks, 1);
    EXPECT_EQ(picker->message, QStringLiteral("Choose a downloaded board folder: its JSON files and assets"));
    EXPECT_EQ(view->size(), QSize(480, 400));
    pick(std::nullopt);
    settle();
    EXPECT_EQ(view->viewModel().state(), ImportViewModel::State::idle());
    EXPECT_EQ(text("statusTitle"), QStringLiteral("Import a board"));
    EXPECT_EQ(buttons(), (QStringList{"Cancel", QString::fromUtf8("Choose Folder\u2026 [default]")}));

    // "Choose Folder…" asks again; "Cancel" closes the sheet.
    button("chooseFolderButton")->click();
    // The request has to come within the click itself, as nothing waits between the two.
    EXPECT_EQ(picker->picks, 2);
    pick(std::nullopt);
    button("cancelButton")->click();
    EXPECT_FALSE(view->isVisible());
}

TEST_F(ImportViewTest, OneBundleOffersToOpenIt)
{
    Board board;
    board.title = QStringLiteral("Roadmap");
    for (int i = 1; i <= 12; ++i)
        board.items.push_back(noteAt(i, 10 * i, 0));
    // The picked folder is a board bundle itself, not a capture with meta.json and payload.json.
    writeBoardBundle(board, {}, {}, dir.file("Roadmap folder"));
    show();
    pickAndWait(dir.file("Roadmap folder"));
    settle();
    EXPECT_EQ(text("statusTitle"), QString::fromUtf8("\u201CRoadmap\u201D imported"));
    EXPECT_EQ(text("statusText"), QString::fromUtf8("12 items \u00B7 now in your library"));
    EXPECT_EQ(buttons(), (QStringList{QString::fromUtf8("Import Another\u2026"), "Done", "Open Board [default]"}));

    button("openBoardButton")->click();
    EXPECT_FALSE(view->isVisible());
    // Opening closes the sheet as accepted and reports the board once, under the id the library
    // import gave.
    EXPECT_EQ(view->result(), QDialog::Accepted);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], view->viewModel().importedIDs().at(0));
}

TEST_F(ImportViewTest, CaptureWithoutPayloadIsNotImported)
{
    // The title is known from meta.json although the payload is absent, so the sheet can still
    // name the board it refused.
    dir.write("Sprint/meta.json", meta("uXjVs=", "Sprint"));
    show();
    pickAndWait(dir.file("Sprint"));
    settle();
    EXPECT_EQ(text("statusTitle"), QString::fromUtf8("\u201CSprint\u201D was not imported"));
    EXPECT_EQ(text("statusText"), QStringLiteral("No payload.json"));
    // With nothing to open there is no "Open Board", and "Done" becomes the default button.
    EXPECT_EQ(buttons(), (QStringList{QString::fromUtf8("Import Another\u2026"), "Done [default]"}));
}

TEST_F(ImportViewTest, SeveralCapturesShowTheirRows)
{
    // Boards 1 and 2 get a readable payload and board 3 one of an unsupported version, so one
    // failure has to leave the other two imported.
    for (const char* name : {"1", "2"}) {
        dir.write(QStringLiteral("p/%1/meta.json").arg(name), meta(name, QStringLiteral("Board %1").arg(name)));
        dir.write(QStringLiteral("p/%1/payload.json").arg(name), payload());
    }
    dir.write("p/3/meta.json", meta("3", "Board 3"));
    // QFile::copy() creates no folders, so meta.json has to be written first to bring p/3 into
    // being.
    QFile::copy(ZUVO_FIXTURES "/captures/parent/C Version 3/payload.json", dir.file("p/3/payload.json"));
    show();
    pickAndWait(dir.file("p"));
    settle();
    EXPECT_EQ(text("resultsHeader"), QStringLiteral("2 of 3 boards imported"));
    QStringList rows;
    // Each row is flattened to "title | detail | tooltip". The tooltip goes through an HTML
    // conversion so that its text can be compared without markup or escapes.
    for (QWidget* row : view->findChildren<QWidget*>(QStringLiteral("resultRow")))
        if (row->isVisibleTo(view.get()))
            rows << row->findChild<QLabel*>(QStringLiteral("resultTitle"))->text() + " | "
                        + row->findChild<QLabel*>(QStringLiteral("resultDetail"))->text() + " | "
                        + QTextDocumentFragment::fromHtml(row->toolTip()).toPlainText();
    EXPECT_EQ(rows, (QStringList{"Board 1 | 3 items | 3 items", "Board 2 | 3 items | 3 items",
                                 "Board 3 | Failed: unsupportedVersion(3) | Failed: unsupportedVersion(3)"}));
    EXPECT_EQ(buttons(), (QStringList{QString::fromUtf8("Import Another\u2026"), "Done [default]"}));
}

// Answers every import of several captures with the same failure.
class FailingImporter final : public CaptureImporting {
public:
    // Too long for one line of the sheet, which the width check in the test below depends on.
    static inline const QString failure = QStringLiteral(
        "Could not replace the bundle (Invalid cross-device link): /home/someone/Downloads/Miro boards/"
        "Quarterly planning for the whole team-uXjVlongid=.zuvo");
    CaptureImportResult importCapture(const QString&, const QString&) const override { return failed("One"); }
    std::vector<CaptureImportResult> importCaptures(const QString&, const QString&) const override
    {
        // Two results, so that the sheet lists rows instead of the single status text.
        return {failed("One"), failed("Two")};
    }

private:
    static CaptureImportResult failed(const QString& title)
    {
        CaptureImportResult result;
        result.id = title;
        result.title = title;
        result.status = CaptureImportResult::Status::failed(failure);
        return result;
    }
};

TEST_F(ImportViewTest, AFailedRowShowsItsWholeReason)
{
    show(std::make_shared<FailingImporter>());
    // The folder "p" is never created; this importer ignores its arguments.
    pickAndWait(dir.file("p"));
    settle();
    EXPECT_EQ(text("resultsHeader"), QStringLiteral("0 of 2 boards imported"));
    const auto details = view->findChildren<QLabel*>(QStringLiteral("resultDetail"));
    ASSERT_EQ(details.size(), 2);
    for (QLabel* detail : details) {
        EXPECT_EQ(detail->text(), "Failed: " + FailingImporter::failure);
        // Wrapped to the width it has, never cut: every line of it fits.
        EXPECT_TRUE(detail->wordWrap());
        EXPECT_GT(detail->width(), 0);
        EXPECT_GE(detail->height(), detail->heightForWidth(detail->width()));
        // On a single line the text would be wider than the label, so it must have wrapped.
        // Without this the height check could pass on a text that never needed a second line.
        EXPECT_LT(detail->width(), detail->fontMetrics().horizontalAdvance(detail->text()));
    }
}

TEST_F(ImportViewTest, WhileImportingNothingCanCloseTheSheet)
{
    auto importer = std::make_shared<GatedImporter>();
    dir.write("c/meta.json", meta("uXjVc=", "Captured"));
    dir.write("c/payload.json", payload());
    show(importer);
    pick(dir.file("c"));
    // The gate keeps the worker from finishing, so once reached, this state holds for all the
    // checks up to the release.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return view->viewModel().state().kind == ImportViewModel::State::Kind::importing; }, 2000));
    settle();
    EXPECT_EQ(text("progressLabel"), QString::fromUtf8("Importing\u2026"));
    EXPECT_EQ(buttons(),
              (QStringList{QString::fromUtf8("Import Another\u2026 (disabled)"), "Done (disabled) [default]"}));
    // Escape and close() reach a dialog by different routes, through reject() and through a close
    // event, and both have to be refused.
    QTest::keyClick(view.get(), Qt::Key_Escape);
    view->close();
    EXPECT_TRUE(view->isVisible());

    importer->gate->release();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return view->viewModel().state().kind == ImportViewModel::State::Kind::finished; }, 20000));
    settle();
    EXPECT_EQ(text("statusTitle"), QString::fromUtf8("\u201CCaptured\u201D imported"));
    EXPECT_EQ(buttons(), (QStringList{QString::fromUtf8("Import Another\u2026"), "Done", "Open Board [default]"}));
    // "Import Another…" asks for a folder again.
    button("importAnotherButton")->click();
    EXPECT_EQ(picker->picks, 2);
}

TEST_F(ImportViewTest, FailuresAreShownAsPlainText)
{
    show();
    view->handlePickerError(QStringLiteral("<b>Not</b> allowed"));
    settle();
    EXPECT_EQ(text("statusTitle"), QStringLiteral("Import failed"));
    EXPECT_EQ(text("statusText"), QStringLiteral("<b>Not</b> allowed"));
    // QLabel's default format guesses, and would take these tags for markup and show a bold word.
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("statusText"))->textFormat(), Qt::PlainText);

    // A library failure after an import wins over the results.
    dir.write("p/1/meta.json", meta("1", "One"));
    dir.write("p/1/payload.json", payload());
    // The capture under p is complete, so the import itself works and the failure comes from
    // saving to the library.
    repository->failingSave = 1;
    button("importAnotherButton")->click();
    pickAndWait(dir.file("p"));
    settle();
    EXPECT_EQ(text("statusTitle"), QStringLiteral("Not added to your library"));
    EXPECT_TRUE(text("statusText").contains(QLatin1String("The library store is full")));
}

TEST_F(ImportViewTest, FileDialogPickerChoosesOneFolder)
{
    SettingsSandbox settings; // the chosen folder is remembered there
    RecentFolder::forget();
    // No picker is passed, so the sheet uses its default one, which opens a QFileDialog as a child
    // of the sheet.
    ImportView sheet(std::make_unique<ImportViewModel>(std::make_shared<CaptureImporter>(), library),
                     [](const QUuid&) {});
    sheet.show();
    QFileDialog* dialog = nullptr;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            dialog = sheet.findChild<QFileDialog*>();
            return dialog && dialog->isVisible();
        },
        5000));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choose a downloaded board folder: its JSON files and assets"));
    EXPECT_TRUE(sheet.isPickingFolder());
    // With no remembered folder the dialog starts in the home folder.
    EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir::homePath()); // nothing picked yet

    // Cancelling leaves the idle sheet; choosing a folder imports it.
    dialog->reject();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet.isPickingFolder(); }, 2000));
    EXPECT_EQ(sheet.viewModel().state(), ImportViewModel::State::idle());

    dir.write("c/meta.json", meta("uXjVc=", "Chosen"));
    sheet.findChild<QPushButton*>(QStringLiteral("chooseFolderButton"))->click();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The cancelled dialog may still be among the children, so the visible one is searched
            // for. The return line also stores it in `dialog`, replacing the old pointer, and is
            // true because d is not null.
            for (QFileDialog* d : sheet.findChildren<QFileDialog*>())
                if (d->isVisible())
                    return (dialog = d) != nullptr;
            return false;
        },
        5000));
    EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir::homePath()); // a cancel remembers nothing
    dialog->setDirectory(dir.file("c"));
    dialog->selectFile(dir.file("c"));
    // accept() is virtual, so QFileDialog's own version runs and reports the selected folder.
    static_cast<QDialog*>(dialog)->accept(); // through the public base, as the Open button does
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return sheet.viewModel().state().kind == ImportViewModel::State::Kind::finished; }, 20000));
    ASSERT_EQ(sheet.viewModel().state().summary.results.size(), 1u);
    EXPECT_EQ(sheet.viewModel().state().summary.results[0].title, QStringLiteral("Chosen"));
    // The next file dialog opens beside the chosen folder.
    EXPECT_EQ(RecentFolder::start(), QFileInfo(dir.file("c")).absolutePath());
    RecentFolder::forget();
}
