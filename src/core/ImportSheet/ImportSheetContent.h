#pragma once
// What the import sheet shows for the model's state: a status message (symbol,
// title, message), the progress indicator, or the list of results; and which
// footer buttons it offers. Pure functions of the state, so every text and
// every button rule is tested without a window.
#include "core/ImportSheet/ImportViewModel.h"

#include <QString>

#include <optional>
#include <vector>

namespace zuvo {

enum class ImportTone { secondary, red, orange, green };

struct ImportStatusMessage {
    QString symbol;
    ImportTone tone = ImportTone::secondary;
    QString title;
    QString message;
    bool operator==(const ImportStatusMessage&) const = default;
};

struct ImportResultRow {
    QString symbol;
    ImportTone tone = ImportTone::green;
    QString title;
    QString detail; // also the row's tooltip
    bool operator==(const ImportResultRow&) const = default;
};

struct ImportResultList {
    QString header;
    QString headerSymbol;
    ImportTone headerTone = ImportTone::green;
    std::vector<ImportResultRow> rows;
    bool operator==(const ImportResultList&) const = default;
};

struct ImportSheetContent {
    enum class Kind { message, importing, results };
    Kind kind = Kind::message;
    ImportStatusMessage message; // Kind::message
    ImportResultList results;    // Kind::results
    bool operator==(const ImportSheetContent&) const = default;

    static ImportSheetContent of(const ImportViewModel::State& state, const std::optional<QString>& libraryError);
    static ImportSheetContent finished(const CaptureImportSummary& summary, const std::optional<QString>& libraryError);
};

// "1 item", "<n> items", "No payload.json" or "Failed: <text>".
QString importResultDetail(const CaptureImportResult& result);

struct ImportSheetButton {
    enum class Action { cancel, chooseFolder, done, openBoard };
    Action action = Action::done;
    QString text;
    bool filled = false;
    bool isDefault = false; // Return
    bool isCancel = false;  // Escape
    bool enabled = true;
    bool operator==(const ImportSheetButton&) const = default;
};

struct ImportSheetFooter {
    bool showsImportAnother = false;
    bool importAnotherEnabled = false;
    std::vector<ImportSheetButton> trailing; // left to right
    bool operator==(const ImportSheetFooter&) const = default;

    static ImportSheetFooter of(const ImportViewModel::State& state, const std::vector<QUuid>& importedIDs);
};

} // namespace zuvo
