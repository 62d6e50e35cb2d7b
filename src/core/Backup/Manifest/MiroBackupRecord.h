#pragma once
// The state of one Miro board in a backup folder, as "manifest.json" keeps it,
// and its line in "README.md".
#include "core/Backup/Manifest/MiroBackupStatus.h"
#include "core/Miro/Listing/MiroBoardSummary.h"
#include "core/Model/JSONValue.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace zuvo {

struct MiroBackupRecord {
    MiroBoardSummary board;
    MiroBackupStatus status = MiroBackupStatus::pending;
    std::optional<QString> path; // bundle folder relative to the backup root, "/"-joined
    std::int64_t itemCount = 0;
    std::map<QString, std::int64_t> countsByKind;
    std::vector<QString> missingImages; // ascending
    std::optional<QString> error;

    bool operator==(const MiroBackupRecord&) const = default;

    // A fresh pending record of the board, keeping an earlier path.
    static MiroBackupRecord pendingRecord(const MiroBoardSummary& board, std::optional<QString> path = std::nullopt);

    // "- **title**: status" with counts, date, owner, error and path after it.
    // Control characters of outside texts become spaces, so no text can break
    // the summary's lines.
    QString readmeLine() const;

    JSONValue toJSON() const;
    // Throws DecodingError: a missing or mistyped member, an unknown status,
    // a count that is not a whole number.
    static MiroBackupRecord fromJSON(const JSONValue& value);
};

// The text with every control character (line feeds included) made a space.
QString summaryText(const QString& text);

} // namespace zuvo
