// The import sheet from the keyboard alone, with real X input: Ctrl+O, the
// folder given to the folder dialog's field, then Return takes the sheet's default
// button in whatever state the import ended, also when it ended at once.
#include "RealInputAppTest.h"

#include "core/ImportSheet/ImportViewModel.h"
#include "core/Model/Files/BoardBundle.h"
#include "ui/Import/ImportView.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <ostream>

using namespace zuvo;
using namespace zuvo::test;

namespace {

constexpr unsigned long kKeyReturn = 0xff0d;

class ImportSheetKeyboardTest : public RealInputAppTest {
public:
    ImportView* sheet() { return qobject_cast<ImportView*>(root().importSheet()); }

    // Ctrl+O, then the folder's path in the dialog's field and Return.
    void importFromTheKeyboard(const QString& folder)
    {
        x.click(centre(*root().detail()) + QPoint(0, 200));
        x.key('o', {"ctrl"});
        QFileDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            return dialog && dialog->isActiveWindow();
        })) << "no folder dialog with the keyboard";
        // The path as a paste puts it (the driver types no shifted punctuation).
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->setText(folder);
        x.key(kKeyReturn);
        ASSERT_TRUE(waitUntil([&] {
            return sheet() && sheet()->viewModel().state().kind != ImportViewModel::State::Kind::idle
                   && sheet()->viewModel().state().kind != ImportViewModel::State::Kind::importing;
        })) << "the import did not end";
        // The sheet is the window the keys go to once the dialog has gone.
        // The sheet has the keyboard again once the dialog has gone.
        ASSERT_TRUE(waitUntil([&] { return sheet()->isActiveWindow(); })) << "the sheet does not have the keyboard";
        drainEvents();
    }
};

} // namespace

// A folder the sheet imports at once, and whether the default button opens a board.
struct ImmediateImport {
    const char* name;
    const char* folder;
    bool opensBoard;
};

void PrintTo(const ImmediateImport& import, std::ostream* out) { *out << import.name; }

class ImportSheetReturnTest : public ImportSheetKeyboardTest, public ::testing::WithParamInterface<ImmediateImport> {};

TEST_P(ImportSheetReturnTest, ReturnTakesTheDefaultButtonWhenTheImportEndedAtOnce)
{
    Board board;
    board.title = QStringLiteral("Roadmap");
    board.items.push_back(test::noteAt(1, 0, 0));
    writeBoardBundle(board, {}, {}, dir.file("imports/Roadmap"));
    dir.write("imports/Broken/board.json", "{ this is no board");

    importFromTheKeyboard(dir.file(QString::fromLatin1(GetParam().folder)));
    if (HasFatalFailure())
        return;
    QPointer<ImportView> shown = sheet();
    x.key(kKeyReturn);
    EXPECT_TRUE(waitUntil([&] { return !shown || !shown->isVisible(); }))
        << "Return left the sheet open; the focus is on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    if (GetParam().opensBoard)
        EXPECT_TRUE(waitUntil([&] { return library().viewer().state().isLoaded(); })) << "no board opened";
    else
        EXPECT_FALSE(library().openBoardID().has_value());
}

INSTANTIATE_TEST_SUITE_P(Folders, ImportSheetReturnTest,
                         ::testing::Values(ImmediateImport{"BoardFolder", "imports/Roadmap", true},
                                           ImmediateImport{"FailedBoardFolder", "imports/Broken", false}),
                         [](const auto& info) { return std::string(info.param.name); });
