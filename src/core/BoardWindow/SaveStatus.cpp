/*
 * Turns two facts the document holds, its unsaved flag and its save error, into an indicator, and
 * keeps no state of its own. The flag is asked first and the error only chooses between the two
 * visible states. The alert looks at the error alone, so its answer does not follow from the
 * indicator.
 */
#include "core/BoardWindow/SaveStatus.h"

#include "core/Document/BoardDocument.h"

namespace zuvo {

SaveIndicator SaveStatus::indicator(bool hasUnsavedChanges, const std::optional<QString>& saveError)
{
    if (!hasUnsavedChanges)
        return SaveIndicator::hidden;
    return saveError ? SaveIndicator::notSaved : SaveIndicator::unsaved;
}

SaveIndicator SaveStatus::indicator(const BoardDocument& document)
{
    return indicator(document.hasUnsavedChanges(), document.saveError());
}

QString SaveStatus::text(SaveIndicator indicator)
{
    switch (indicator) {
    case SaveIndicator::hidden:
        return {};
    case SaveIndicator::unsaved:
        return QStringLiteral("Unsaved changes");
    case SaveIndicator::notSaved:
        return QStringLiteral("Not saved");
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return {};
}

bool SaveStatus::isAlertPresented(const BoardDocument& document) { return document.saveError().has_value(); }

void SaveStatus::retry(BoardDocument& document) { document.save(); }

void SaveStatus::dismiss(BoardDocument& document) { document.clearSaveError(); }

} // namespace zuvo
