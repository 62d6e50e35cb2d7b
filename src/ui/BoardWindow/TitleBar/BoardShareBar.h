#pragma once
// The share bar at the top trailing corner of the board window: the save
// status of the open document and the "Share" button, whose menu saves a copy
// of the board's bundle folder into a chosen folder or shows the bundle in the
// file manager. Sharing saves the board first and shares nothing when that
// save fails (the save status then shows why).
#include "ui/Style/FloatingPanel.h"
#include "ui/BoardWindow/TitleBar/FileManagerReveal.h"

#include <QPointer>

#include <functional>
#include <optional>

class QMenu;
class QPushButton;

namespace zuvo {

class BoardDocument;
class SaveStatusView;

class BoardShareBar final : public FloatingPanel {
    Q_OBJECT

public:
    // Asks for the folder a copy goes into; none when the user cancels.
    using FolderChooser = std::function<std::optional<QString>(QWidget* parent)>;

    BoardShareBar(BoardDocument& document, QString bundlePath, QWidget* parent = nullptr);

    const QString& bundlePath() const { return bundlePath_; }
    SaveStatusView* saveStatus() const { return status_; }
    QPushButton* shareButton() const { return share_; }
    QMenu* shareMenu() const { return menu_; }

    void setFolderChooser(FolderChooser chooser) { chooseFolder_ = std::move(chooser); }
    void setFileManager(FileManagerReveal reveal) { fileManager_ = std::move(reveal); }

    // Saves the board; false (sharing stops) when the save failed.
    bool saveBeforeSharing();
    // "Save a Copy…": saves, asks for a folder and copies the bundle into it.
    // Returns where the copy went; failures are shown in an alert.
    std::optional<QString> saveACopy();
    // "Show in File Manager": saves, then reveals the bundle folder.
    bool showInFileManager();

    // The alert of the last failed copy while it is shown (for tests), else null.
    QWidget* copyErrorAlert() const { return copyAlert_; }

private:
    void placeStatus();

    QPointer<BoardDocument> document_;
    QString bundlePath_;
    SaveStatusView* status_ = nullptr;
    QPushButton* share_ = nullptr;
    QMenu* menu_ = nullptr;
    FolderChooser chooseFolder_;
    FileManagerReveal fileManager_ = FileManagerReveal::system();
    QPointer<QWidget> copyAlert_;
};

} // namespace zuvo
