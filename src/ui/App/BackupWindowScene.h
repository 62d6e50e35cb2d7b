#pragma once
// Keeps the one backup window of the process: opening it while it exists
// brings that window forward instead of making a second one. A new window
// opens centred over the main window, inside its screen's available area.
#include "ui/App/BackupWindow.h"

#include <QObject>
#include <QPointer>

namespace zuvo {

class BackupWindowScene final : public QObject {
    Q_OBJECT

public:
    explicit BackupWindowScene(BackupWindow::ContentFactory content = {}, QObject* parent = nullptr)
        : QObject(parent), content_(std::move(content))
    {
    }
    ~BackupWindowScene() override;

    // Shows the window (made when there is none), raises and activates it.
    void open();
    // The window while it is open, else null.
    BackupWindow* window() const { return window_.data(); }
    // The window a new backup window opens over (the main window).
    void setAnchor(QWidget* anchor) { anchor_ = anchor; }

signals:
    void windowChanged();

private:
    void place(BackupWindow& window) const;

    BackupWindow::ContentFactory content_;
    QPointer<BackupWindow> window_;
    QPointer<QWidget> anchor_;
};

} // namespace zuvo
