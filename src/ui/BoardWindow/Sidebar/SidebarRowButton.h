#pragma once
// One row of the board sidebar: a 20-pixel icon column, a one-line title and
// a rounded background that is the selected colour for the open board's row
// and clear otherwise; 36 pixels high, the whole row clickable. Tab reaches
// it (an accent ring shows it has the keyboard), Space or Return presses it,
// and screen readers read the open board's row as selected.
#include <QAbstractButton>
#include <QPixmap>

namespace zuvo {

class SidebarRowButton final : public QAbstractButton {
    Q_OBJECT

public:
    SidebarRowButton(QPixmap icon, const QString& title, const QFont& font, bool isOpen, QWidget* parent = nullptr);

    bool isOpen() const { return isOpen_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPixmap icon_;
    bool isOpen_ = false;
};

} // namespace zuvo
