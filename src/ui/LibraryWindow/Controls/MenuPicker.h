#pragma once
// A small pull-down control that shows the current choice in a fixed 144 x 34
// rounded field with a chevron and opens a menu of all choices. The choices
// are given by their names; the current one is an index. Tab reaches it;
// Space, Return or Enter opens its menu; the accent ring shows it has the keyboard.
#include "ui/Style/TabFocusButton.h"

#include <QMenu>
#include <QPointer>
#include <QStringList>

namespace zuvo {

class MenuPicker : public TabFocusButton {
    Q_OBJECT

public:
    MenuPicker(const QString& title, const QStringList& names, QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    const QStringList& names() const { return names_; }
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    QString currentName() const { return names_.value(current_); }

    // The open menu, while it is shown.
    QMenu* shownMenu() const { return menu_.data(); }

    QSize sizeHint() const override { return {144, 34}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The user chose the entry at index (also when it is the current one).
    void activated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showMenu();
    void updateAccessibility();

    QString title_;
    QStringList names_;
    int current_ = 0;
    QPointer<QMenu> menu_;
};

} // namespace zuvo
