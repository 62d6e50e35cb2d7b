/*
 * Maps the import state, the imported ids and a possible library error to plain values for the
 * sheet to draw. Content and footer are worked out separately: ImportSheetContent::of picks a
 * message or the progress view and hands a finished import to finished(), while
 * ImportSheetFooter::of chooses buttons from the state and the number of ids. Nothing is kept
 * between calls, so both must be computed again when their inputs change. The detail text of a
 * result is shared by the single-board message and the rows of the list.
 */
#include "core/ImportSheet/ImportSheetContent.h"

#include <algorithm>

namespace zuvo {

namespace {

using ResultKind = CaptureImportResult::Status::Kind;

const QString kCheck = QStringLiteral("check-circle-filled");
const QString kTriangle = QStringLiteral("dialog-warning-filled");
const QString kFailed = QStringLiteral("dialog-error");

ImportSheetContent messageContent(QString symbol, ImportTone tone, QString title, QString text)
{
    ImportSheetContent content;
    content.kind = ImportSheetContent::Kind::message;
    content.message = {std::move(symbol), tone, std::move(title), std::move(text)};
    return content;
}

QString quoted(const QString& title) { return QChar(0x201C) + title + QChar(0x201D); }

} // namespace

QString importResultDetail(const CaptureImportResult& result)
{
    switch (result.status.kind) {
    case ResultKind::imported:
        // Only a count of exactly 1 takes the singular; 0 gives "0 items".
        return result.itemCount == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(result.itemCount);
    case ResultKind::noPayload:
        return QStringLiteral("No payload.json");
    case ResultKind::failed:
        return QStringLiteral("Failed: ") + result.status.failure;
    }
    return {};
}

ImportSheetContent ImportSheetContent::of(const ImportViewModel::State& state,
                                          const std::optional<QString>& libraryError)
{
    using StateKind = ImportViewModel::State::Kind;
    switch (state.kind) {
    case StateKind::idle:
        return messageContent(QStringLiteral("document-import"), ImportTone::secondary,
                              QStringLiteral("Import a board"),
                              QStringLiteral("Choose a downloaded board folder, or a folder that holds several."));
    case StateKind::importing: {
        ImportSheetContent content;
        content.kind = Kind::importing;
        return content;
    }
    case StateKind::failed:
        return messageContent(kFailed, ImportTone::red, QStringLiteral("Import failed"), state.message);
    case StateKind::finished:
        return finished(state.summary, libraryError);
    }
    return {};
}

ImportSheetContent ImportSheetContent::finished(const CaptureImportSummary& summary,
                                                const std::optional<QString>& libraryError)
{
    const auto& results = summary.results;
    // The library error is tested first and hides the results, even when some conversions
    // succeeded, because the success texts say the boards are in the library.
    if (libraryError)
        return messageContent(kFailed, ImportTone::red, QStringLiteral("Not added to your library"), *libraryError);
    if (results.empty())
        return messageContent(QStringLiteral("folder-no-board"), ImportTone::orange,
                              QStringLiteral("Nothing was imported"),
                              QStringLiteral("That folder has no board.json, or meta.json and payload.json."));
    // A single result gets a full message instead of a list with one row. Any status other than
    // imported, whether a missing payload or a failure, takes the orange warning with its detail
    // as the text.
    if (results.size() == 1) {
        const CaptureImportResult& only = results.front();
        if (only.status.kind == ResultKind::imported)
            return messageContent(kCheck, ImportTone::green, quoted(only.title) + QStringLiteral(" imported"),
                                  importResultDetail(only) + QStringLiteral(" \u00B7 now in your library"));
        return messageContent(kTriangle, ImportTone::orange, quoted(only.title) + QStringLiteral(" was not imported"),
                              importResultDetail(only));
    }

    const auto imported = std::count_if(results.begin(), results.end(), [](const CaptureImportResult& r) {
        return r.status.kind == ResultKind::imported;
    });
    // The size is cast to a signed type so that it compares with the signed count from count_if
    // without mixing signedness.
    const auto total = static_cast<qsizetype>(results.size());
    ImportSheetContent content;
    content.kind = Kind::results;
    // With 3 results of which 2 were imported, the header reads "2 of 3 boards imported" with the
    // orange triangle. With all 3 it reads "3 boards imported" with the green check.
    const bool all = imported == total;
    content.results.header = all ? QStringLiteral("%1 boards imported").arg(imported)
                                 : QStringLiteral("%1 of %2 boards imported").arg(imported).arg(total);
    content.results.headerSymbol = all ? kCheck : kTriangle;
    content.results.headerTone = all ? ImportTone::green : ImportTone::orange;
    // Rows keep the order of the summary, and each takes its symbol and tone from its own status,
    // so a mixed import shows green and orange rows together.
    for (const CaptureImportResult& r : results) {
        const bool ok = r.status.kind == ResultKind::imported;
        content.results.rows.push_back(
            {ok ? kCheck : kTriangle, ok ? ImportTone::green : ImportTone::orange, r.title, importResultDetail(r)});
    }
    return content;
}

ImportSheetFooter ImportSheetFooter::of(const ImportViewModel::State& state, const std::vector<QUuid>& importedIDs)
{
    using StateKind = ImportViewModel::State::Kind;
    using Action = ImportSheetButton::Action;
    ImportSheetFooter footer;
    const bool importing = state.kind == StateKind::importing;
    if (state.kind == StateKind::idle) {
        // The values after each text are filled, isDefault, isCancel and enabled, in that order.
        // Escape goes to Cancel and Return to Choose Folder.
        footer.trailing = {
            {Action::cancel, QStringLiteral("Cancel"), false, false, true, true},
            {Action::chooseFolder, QStringLiteral("Choose Folder\u2026"), true, true, false, true},
        };
        return footer;
    }
    footer.showsImportAnother = true;
    footer.importAnotherEnabled = !importing;
    // Open Board needs one definite board, so it appears for exactly one id and takes Return,
    // leaving Escape to Done. With no id or several, Done stands alone as the default button and
    // is disabled while an import runs.
    if (importedIDs.size() == 1) {
        footer.trailing = {
            {Action::done, QStringLiteral("Done"), false, false, true, true},
            {Action::openBoard, QStringLiteral("Open Board"), true, true, false, true},
        };
    } else {
        footer.trailing = {{Action::done, QStringLiteral("Done"), true, true, false, !importing}};
    }
    return footer;
}

} // namespace zuvo
