#pragma once
// The window "Back Up from Miro": a top-level window of its own beside the main
// window. Its content (the backup wizard) is empty until the backup lands.
// Ctrl+W and Escape close it; it is deleted when closed, so each opening gets
// fresh content.
#include <QWidget>

namespace zuvo {

class BackupWindow final : public QWidget {
    Q_OBJECT

public:
    static const QString title;

    explicit BackupWindow(QWidget* parent = nullptr);
};

} // namespace zuvo
