#pragma once
// The steps of the backup wizard, the scope of its board list and the tick
// state of one listed space.
namespace zuvo {

enum class BackupWizardStep { welcome, signIn, loading, pick, backup, done };

enum class BoardScope { mine, all };

enum class TickState { none, some, all };

} // namespace zuvo
