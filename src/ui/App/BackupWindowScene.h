#pragma once
// Keeps the one backup window of the process: opening it while it exists
// brings that window forward instead of making a second one.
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

signals:
    void windowChanged();

private:
    BackupWindow::ContentFactory content_;
    QPointer<BackupWindow> window_;
};

} // namespace zuvo
