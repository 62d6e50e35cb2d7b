#pragma once
// A button over a part its parent paints or a row it draws itself (the
// library's Spaces disclosure, a board sidebar row): Tab reaches it and a
// click does not move the focus to it; Space, Return or Enter presses it; an
// accent ring inside its bounds shows that it has the keyboard focus. Its
// screen-reader interface is a button whose press action clicks it.
#include <QAbstractButton>
#include <QAccessibleWidget>

class QPainter;

namespace zuvo {

// Adds no signals, slots or properties of its own, so no meta-object either:
// the classes built on it keep theirs.
class TabFocusButton : public QAbstractButton {
public:
    explicit TabFocusButton(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Strokes the focus ring while the button has the keyboard focus.
    void paintFocusRing(QPainter& painter) const;
};

// The base of a TabFocusButton's accessible interface: the press action.
class TabFocusButtonAccessible : public QAccessibleWidget {
public:
    explicit TabFocusButtonAccessible(TabFocusButton* button);

    QStringList actionNames() const override;
    void doAction(const QString& name) override;
};

} // namespace zuvo
