#include "ui/App/BackupWindowScene.h"

namespace zuvo {

BackupWindowScene::~BackupWindowScene()
{
    delete window_.data();
}

void BackupWindowScene::open()
{
    if (!window_) {
        window_ = new BackupWindow(content_);
        connect(window_.data(), &QObject::destroyed, this, &BackupWindowScene::windowChanged);
        emit windowChanged();
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

} // namespace zuvo
