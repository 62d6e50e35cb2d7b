#pragma once
// What the save status of the open board shows and does: nothing while every
// change is on disk, "Unsaved changes" while one is not, "Not saved" after a
// failed save, and the alert of a failed save whose "Retry" saves again and
// whose "Dismiss" clears the error (the changes stay marked unsaved).
#include <QString>

#include <optional>

namespace zuvo {

class BoardDocument;

enum class SaveIndicator { hidden, unsaved, notSaved };

struct SaveStatus {
    SaveStatus() = delete;

    static SaveIndicator indicator(bool hasUnsavedChanges, const std::optional<QString>& saveError);
    static SaveIndicator indicator(const BoardDocument& document);
    // "", "Unsaved changes", "Not saved".
    static QString text(SaveIndicator indicator);

    // The alert shows while the document holds a save error.
    static bool isAlertPresented(const BoardDocument& document);
    static QString alertTitle() { return QStringLiteral("Could Not Save Board"); }
    static QString retryTitle() { return QStringLiteral("Retry"); }
    static QString dismissTitle() { return QStringLiteral("Dismiss"); }
    // Writes the board now; a new failure sets the error again.
    static void retry(BoardDocument& document);
    // Clears the error; the unsaved flag stays until a save succeeds.
    static void dismiss(BoardDocument& document);
};

} // namespace zuvo
