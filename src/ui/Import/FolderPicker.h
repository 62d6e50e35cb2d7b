#pragma once
// Asks the user for one folder. The import sheet opens one at once; tests put
// a scripted picker in its place.
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace zuvo {

class FolderPicker {
public:
    // The chosen folder, or none when the user cancelled.
    using Completion = std::function<void(const std::optional<QString>& folder)>;
    virtual ~FolderPicker() = default;
    // Shows the picker over `parent` without blocking; `done` runs once.
    virtual void pick(QWidget* parent, const QString& message, Completion done) = 0;
};

// A window-modal QFileDialog that accepts one existing folder; it opens where
// the application's last file dialog left the user (RecentFolder).
class FileDialogFolderPicker final : public FolderPicker {
public:
    void pick(QWidget* parent, const QString& message, Completion done) override;
};

} // namespace zuvo
