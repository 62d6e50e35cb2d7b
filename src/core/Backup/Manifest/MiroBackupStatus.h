#pragma once
// Where one board stands in a backup folder, stored in the manifest by its raw
// value. Only the four raw values below read back.
#include <QString>

#include <optional>

namespace zuvo {

enum class MiroBackupStatus { pending, done, incomplete, failed };

QString rawValue(MiroBackupStatus status);
// None for any other text.
std::optional<MiroBackupStatus> miroBackupStatus(const QString& raw);

} // namespace zuvo
