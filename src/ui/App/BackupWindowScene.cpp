/*
 * Builds the backup window on demand and works out its first geometry. Closing deletes the window,
 * which clears the guarded pointer, so the next open() builds and places a new one.
 */
#include "ui/App/BackupWindowScene.h"

#include "ui/App/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>

namespace zuvo {

// The window has no parent, so it is deleted here; with none open the pointer is null and nothing
// happens.
BackupWindowScene::~BackupWindowScene() { delete window_.data(); }

void BackupWindowScene::open()
{
    if (!window_) {
        window_ = new BackupWindow(content_);
        place(*window_);
        connect(window_.data(), &QObject::destroyed, this, &BackupWindowScene::windowChanged);
        emit windowChanged();
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void BackupWindowScene::place(BackupWindow& window) const
{
    QScreen* screen = anchor_ ? anchor_->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect over = area;
    QMargins margins; // the window manager frames it as it framed the main window
    if (anchor_ && anchor_->isVisible()) {
        const QRect client = anchor_->geometry();
        over = anchor_->frameGeometry();
        // A client area at (101, 130) in a frame at (100, 100) gives left 1 and top 30; the
        // margins are added for centring and taken off again before the resize.
        margins = QMargins(client.left() - over.left(), client.top() - over.top(), over.right() - client.right(),
                           over.bottom() - client.bottom());
    }
    const QRect frame = WindowPlacement::centredOver(window.size().grownBy(margins), over, area);
    window.resize(frame.size().shrunkBy(margins).expandedTo(window.minimumSize()));
    window.move(frame.topLeft());
}

} // namespace zuvo
