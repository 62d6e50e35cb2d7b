#pragma once
// One row of the board sidebar: a 20-pixel icon column, a one-line title and
// a rounded background that is the selected colour for the open board's row
// and clear otherwise; 36 pixels high, the whole row clickable. Its keys and
// focus ring are a TabFocusButton's, and screen readers read the open board's
// row as selected.
#include "ui/Style/TabFocusButton.h"

#include <QIcon>
#include <QPixmap>

namespace zuvo {

class SidebarRowButton final : public TabFocusButton {
    Q_OBJECT

public:
    SidebarRowButton(QPixmap icon, const QString& title, const QFont& font, bool isOpen, QWidget* parent = nullptr);
    // With an icon drawn at `iconSize` when painted (a symbol that follows
    // the light and dark colours).
    SidebarRowButton(QIcon icon, QSize iconSize, const QString& title, const QFont& font, bool isOpen,
                     QWidget* parent = nullptr);

    bool isOpen() const { return isOpen_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon icon_;
    QSize iconSize_;
    bool isOpen_ = false;
};

} // namespace zuvo
