// Tables from the clipboard and from Miro table exports become new boards.
#include "LibraryViewModelTestFixture.h"

#include "support/ItemKindPrinting.h"
#include "support/MiroClipboardFixture.h"

using namespace zuvo;
using namespace zuvo::test;

namespace {

// Plain web table markup with nothing of Miro in it. It is passed raw where the HTML must not
// count as a Miro table, and wrapped by miroTableHTML() where it must.
const char* const kTableHTML = "<table><tr><th>Name</th><th>Status</th></tr>"
                               "<tr><td>Write</td><td>Done</td></tr></table>";

QString miroTableHTML()
{
    return miroClipboardHTML(miroPayload(R"([{"widgetData":{"type":"data_table_widget","json":{"title":"Tasks"}}}])"),
                             QString::fromUtf8(kTableHTML));
}

// A header and two data rows with different statuses; the card test expects one sticker per data
// row, so 2, and at least 2 frames.
const QString kTabSeparated = QStringLiteral("Task\tStatus\nWrite the plan\tTo Do\nShip it\tDone\n");

// The map comes back by value, so a test may index it with [] and read 0 for a kind the board does
// not hold.
std::map<QString, std::int64_t> kinds(const Board& board) { return board.kindCounts(); }

} // namespace

class LibraryTableImportTest : public LibraryViewModelTest {
protected:
    // Catches only Error and turns its description into a comparable string. An exception of an
    // unrelated type passes through and fails the test by itself.
    template <class F> QString errorOf(F&& f)
    {
        try {
            f();
        } catch (const Error& e) {
            return e.description();
        }
        return "no error";
    }
    // Reads the entry from the repository and not from the model's list, so the checks that follow
    // see what was really stored.
    BoardEntry opened()
    {
        EXPECT_TRUE(vm().openBoardID());
        return row(vm().openBoardID().value_or(QUuid()));
    }
};

TEST_F(LibraryTableImportTest, ACSVExportBecomesAKanbanBoardInTheShownSpaceAndOpens)
{
    const auto space = service->createSpace("Work");
    const auto before = make("Open before");
    vm().setSection(LibrarySection::space(space.id));
    vm().open(before.id);
    const QString path = dir.write("a.b.csv", "Title,Status\nWrite,Doing\nShip,Done\n");
    vm().importTableCSV(path);

    const auto entry = opened();
    // Only the last suffix is cut from the file name: "a.b.csv" gives "a.b", not "a".
    EXPECT_EQ(entry.title, "a.b");
    EXPECT_EQ(entry.spaceID, space.id);
    EXPECT_EQ(document()->board().title, "a.b");
    EXPECT_EQ(kinds(onDisk(entry.id)), (std::map<QString, std::int64_t>{{"kanban", 1}}));
    EXPECT_TRUE(vm().board(entry.id));
    EXPECT_TRUE(row(entry.id).lastOpenedAt);

    // The recent section stands for no space, so the same file imported from there becomes a board
    // without one.
    vm().setSection(LibrarySection::recent());
    vm().importTableCSV(path);
    EXPECT_EQ(opened().spaceID, std::nullopt);
}

TEST_F(LibraryTableImportTest, CSVFailuresLeaveTheLibraryUntouched)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString message;
    };
    // In turn: a header without a Title column, a row whose cells hold only blanks and so counts
    // as no row, and a file name that leaves only blanks as the title.
    const std::vector<Case> cases{
        {"tasks.csv", "Name,Status\nWrite,Done\n", "This file is not a Miro table export."},
        {"empty.csv", "Title,Status\n , \n", "This file has no rows."},
        {"   .csv", "Title\nWrite\n", "Enter a name."},
    };
    for (const auto& c : cases) {
        const QString path = dir.write(c.name, c.bytes);
        EXPECT_EQ(errorOf([&] { vm().importTableCSV(path); }), c.message) << c.name;
    }
    // The byte E9 followed by a line feed is not valid UTF-8. Here and for the absent file only
    // the failure is pinned, not its wording.
    const QString latin1 = dir.write("latin1.csv", "Title\nCaf\xe9\n");
    EXPECT_NE(errorOf([&] { vm().importTableCSV(latin1); }), "no error");
    EXPECT_NE(errorOf([&] { vm().importTableCSV(dir.file("absent.csv")); }), "no error");
    EXPECT_TRUE(rows->boards().empty());
    EXPECT_FALSE(vm().openBoardID());
    // A failed import must leave no bundle folder behind either, which the rows alone would not
    // show.
    EXPECT_TRUE(QDir(dir.file("Boards")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(LibraryTableImportTest, AMiroTableOnTheClipboardWinsOverItsPlainText)
{
    vm().pasteTableAsBoard(miroTableHTML(), kTabSeparated);
    const auto entry = opened();
    // The title is the fixed "Table", although the widget in the payload is called "Tasks".
    EXPECT_EQ(entry.title, "Table");
    const Board board = onDisk(entry.id);
    EXPECT_EQ(board.items.front().kind, ItemKind::grid);
    EXPECT_EQ(kinds(board)["grid"], 1);
    EXPECT_EQ(kinds(board)["sticker"], 0);
}

TEST_F(LibraryTableImportTest, TabSeparatedTextMakesABoardOfTableCards)
{
    // An ordinary web table is no Miro table: the plain text decides.
    vm().pasteTableAsBoard(QString::fromUtf8(kTableHTML), kTabSeparated);
    const auto entry = opened();
    EXPECT_EQ(entry.title, "Pasted table");
    const Board board = onDisk(entry.id);
    EXPECT_EQ(kinds(board)["grid"], 0);
    EXPECT_GE(kinds(board)["frame"], 2);
    EXPECT_EQ(kinds(board)["sticker"], 2);
}

TEST_F(LibraryTableImportTest, NoTableOnTheClipboard)
{
    // The middle case shows that an ordinary web table is not enough by itself: without plain text
    // beside it there is nothing to import.
    for (const auto& [html, plain] : std::vector<std::pair<std::optional<QString>, std::optional<QString>>>{
             {std::nullopt, std::nullopt},
             {QString::fromUtf8(kTableHTML), std::nullopt},
             {std::nullopt, QString("")},
         })
        EXPECT_EQ(errorOf([&] { vm().pasteTableAsBoard(html, plain); }), "No table on the clipboard.");
    EXPECT_TRUE(rows->boards().empty());
}
