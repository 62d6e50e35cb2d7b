#pragma once
// The sheet through which the user brings a downloaded board folder into the
// library: it opens a folder picker at once, shows the progress and outcome of
// the import its ImportViewModel runs, and offers to open the imported board.
// It stays while an import runs (Escape and closing are ignored then).
#include "core/ImportSheet/ImportSheetContent.h"
#include "core/ImportSheet/ImportViewModel.h"
#include "ui/Import/FolderPicker.h"

#include <QDialog>
#include <QUuid>

#include <functional>
#include <memory>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace zuvo {

class ImportView final : public QDialog {
    Q_OBJECT
public:
    using OpenAction = std::function<void(const QUuid& boardID)>;

    static constexpr int sheetWidth = 480;
    static constexpr int sheetHeight = 400;

    ImportView(std::unique_ptr<ImportViewModel> viewModel, OpenAction open, QWidget* parent = nullptr,
               std::unique_ptr<FolderPicker> picker = std::make_unique<FileDialogFolderPicker>());
    ~ImportView() override;

    ImportViewModel& viewModel() const { return *viewModel_; }
    bool isPickingFolder() const { return isPickingFolder_; }

    // The folder picker's completion: a folder starts an import, none changes nothing.
    void handlePickedFolder(const std::optional<QString>& folder);
    // The picker could not be shown or failed: the sheet shows the failure.
    void handlePickerError(const QString& message);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void pickFolder();
    void rebuild();
    void rebuildContent();
    void rebuildFooter();
    void trigger(ImportSheetButton::Action action);
    // The footer's default button for the state shown, when it is enabled.
    QPushButton* defaultButton() const;
    void focusDefaultButton();
    bool isImporting() const;

    std::unique_ptr<ImportViewModel> viewModel_;
    OpenAction open_;
    std::unique_ptr<FolderPicker> picker_;
    bool isPickingFolder_ = false;
    bool appeared_ = false;
    QVBoxLayout* content_ = nullptr;
    QHBoxLayout* footer_ = nullptr;
    ImportSheetContent shownContent_;
    bool hasContent_ = false;
};

} // namespace zuvo
