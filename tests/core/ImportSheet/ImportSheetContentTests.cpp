/*
 * Checks how the state of an import is translated into what the sheet shows.
 * ImportSheetContent::of turns the state and an optional library error into a message, a result
 * list or a progress view, while ImportSheetFooter::of derives the buttons from the state and the
 * ids of boards that reached the library. Both work on values passed in, so these tests build
 * states by hand and need no model, library or event loop.
 */
#include "core/ImportSheet/ImportSheetContent.h"

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

using State = ImportViewModel::State;
using Status = CaptureImportResult::Status;
using Action = ImportSheetButton::Action;

// Braced initialisers are evaluated from left to right, so the id is built from the title before
// the title is moved away. The counts by item type stay empty.
CaptureImportResult imported(QString title, std::int64_t items)
{
    return {"id-" + title, std::move(title), Status::imported(), items, {}};
}

CaptureImportResult notImported(QString title, Status status) { return {title, title, std::move(status), 0, {}}; }

// A wrong kind is recorded without stopping, so the caller's comparison still runs and reports
// under its case name.
ImportStatusMessage messageOf(const State& state, const std::optional<QString>& error = std::nullopt)
{
    const ImportSheetContent content = ImportSheetContent::of(state, error);
    EXPECT_EQ(content.kind, ImportSheetContent::Kind::message);
    return content.message;
}

// Reduces the buttons to their actions, for checks where presence and order matter but labels and
// flags do not.
std::vector<Action> actions(const ImportSheetFooter& footer)
{
    std::vector<Action> result;
    for (const ImportSheetButton& b : footer.trailing)
        result.push_back(b.action);
    return result;
}

} // namespace

TEST(ImportSheetContent, StatusMessages)
{
    const QString open = QString(QChar(0x201C)), close = QString(QChar(0x201D));
    const struct {
        const char* name;
        State state;
        // A set error outranks the results: two imported boards would otherwise give a list, but
        // here they give a single red message with the error as its detail.
        std::optional<QString> libraryError;
        // Exactly one result is shown as a message instead of a list. Its unit is singular only
        // for 1, so the cases cover 0, 1 and 12 items.
        ImportStatusMessage expected;
    } cases[] = {
        {"idle",
         State::idle(),
         {},
         {"document-import", ImportTone::secondary, "Import a board",
          "Choose a downloaded board folder, or a folder that holds several."}},
        {"failed", State::failed("Disk gone"), {}, {"dialog-error", ImportTone::red, "Import failed", "Disk gone"}},
        {"library error wins",
         State::finished({{imported("A", 2), imported("B", 1)}}),
         "Store locked",
         {"dialog-error", ImportTone::red, "Not added to your library", "Store locked"}},
        {"nothing",
         State::finished({}),
         {},
         {"folder-no-board", ImportTone::orange, "Nothing was imported",
          "That folder has no board.json, or meta.json and payload.json."}},
        {"one board of twelve items",
         State::finished({{imported("Roadmap", 12)}}),
         {},
         {"check-circle-filled", ImportTone::green, open + "Roadmap" + close + " imported",
          QString::fromUtf8("12 items \u00B7 now in your library")}},
        {"one item",
         State::finished({{imported("One", 1)}}),
         {},
         {"check-circle-filled", ImportTone::green, open + "One" + close + " imported",
          QString::fromUtf8("1 item \u00B7 now in your library")}},
        {"no items",
         State::finished({{imported("Empty", 0)}}),
         {},
         {"check-circle-filled", ImportTone::green, open + "Empty" + close + " imported",
          QString::fromUtf8("0 items \u00B7 now in your library")}},
        {"no payload",
         State::finished({{notImported("Sprint", Status::noPayload())}}),
         {},
         {"dialog-warning-filled", ImportTone::orange, open + "Sprint" + close + " was not imported",
          "No payload.json"}},
        {"one failure",
         State::finished({{notImported("X", Status::failed("invalidJSON"))}}),
         {},
         {"dialog-warning-filled", ImportTone::orange, open + "X" + close + " was not imported",
          "Failed: invalidJSON"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messageOf(c.state, c.libraryError), c.expected) << c.name;
    // Kept outside the table because messageOf expects the message kind, which a running import
    // does not have.
    EXPECT_EQ(ImportSheetContent::of(State::importing(), std::nullopt).kind, ImportSheetContent::Kind::importing);
}

TEST(ImportSheetContent, ResultListCountsImportedBoards)
{
    // One failure among three is enough to turn the header orange and switch its wording to "2 of
    // 3"; the two imported rows stay green.
    const CaptureImportSummary some = {
        {imported("A", 3), notImported("B", Status::failed("unsupportedVersion(3)")), imported("C", 1)}};
    const ImportSheetContent content = ImportSheetContent::of(State::finished(some), std::nullopt);
    ASSERT_EQ(content.kind, ImportSheetContent::Kind::results);
    EXPECT_EQ(content.results.header, QStringLiteral("2 of 3 boards imported"));
    EXPECT_EQ(content.results.headerSymbol, QStringLiteral("dialog-warning-filled"));
    EXPECT_EQ(content.results.headerTone, ImportTone::orange);
    // Rows keep the order of the results, and a failed board shows its reason where the others
    // show their item count.
    const std::vector<ImportResultRow> rows = {
        {"check-circle-filled", ImportTone::green, "A", "3 items"},
        {"dialog-warning-filled", ImportTone::orange, "B", "Failed: unsupportedVersion(3)"},
        {"check-circle-filled", ImportTone::green, "C", "1 item"},
    };
    EXPECT_EQ(content.results.rows, rows);

    // With no failure the header drops the "of" form. The first board has 0 items and still counts
    // as imported.
    CaptureImportSummary five;
    for (int i = 0; i < 5; ++i)
        five.results.push_back(imported(QString::number(i), i));
    const ImportResultList all = ImportSheetContent::finished(five, std::nullopt).results;
    EXPECT_EQ(all.header, QStringLiteral("5 boards imported"));
    EXPECT_EQ(all.headerSymbol, QStringLiteral("check-circle-filled"));
    EXPECT_EQ(all.headerTone, ImportTone::green);
}

TEST(ImportSheetFooter, ButtonsFollowStateAndImportedBoards)
{
    const ImportSheetFooter idle = ImportSheetFooter::of(State::idle(), {});
    EXPECT_FALSE(idle.showsImportAnother);
    ASSERT_EQ(idle.trailing.size(), 2u);
    // Cancel and Choose Folder carry opposite values in their first three flags; Done and Open
    // Board repeat that pairing further down.
    EXPECT_EQ(idle.trailing[0], (ImportSheetButton{Action::cancel, "Cancel", false, false, true, true}));
    EXPECT_EQ(idle.trailing[1], (ImportSheetButton{Action::chooseFolder, QString::fromUtf8("Choose Folder\u2026"), true,
                                                   true, false, true}));

    const ImportSheetFooter importing = ImportSheetFooter::of(State::importing(), {});
    EXPECT_TRUE(importing.showsImportAnother);
    // While an import runs, the button for another one is visible but disabled, and Done is listed
    // with its last flag false, unlike in the finished cases.
    EXPECT_FALSE(importing.importAnotherEnabled);
    EXPECT_EQ(importing.trailing, (std::vector<ImportSheetButton>{{Action::done, "Done", true, true, false, false}}));

    // The summary is empty on purpose: Open Board depends on the id list, not on the results. The
    // ids are random because only their number matters here.
    const ImportSheetFooter one = ImportSheetFooter::of(State::finished({}), {QUuid::createUuid()});
    EXPECT_TRUE(one.importAnotherEnabled);
    EXPECT_EQ(actions(one), (std::vector<Action>{Action::done, Action::openBoard}));
    EXPECT_EQ(one.trailing[0], (ImportSheetButton{Action::done, "Done", false, false, true, true}));
    EXPECT_EQ(one.trailing[1], (ImportSheetButton{Action::openBoard, "Open Board", true, true, false, true}));

    const ImportSheetFooter two = ImportSheetFooter::of(State::finished({}),
                                                        {QUuid::createUuid(), QUuid::createUuid()});
    // With two boards there is no single one to open, so Open Board disappears and Done takes over
    // the leading flags it had given up.
    EXPECT_EQ(two.trailing, (std::vector<ImportSheetButton>{{Action::done, "Done", true, true, false, true}}));
    EXPECT_EQ(actions(ImportSheetFooter::of(State::failed("x"), {})), std::vector<Action>{Action::done});
}
