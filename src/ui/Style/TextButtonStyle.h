#pragma once
// The base of the filled and outlined text button styles: a style applied to
// one QPushButton at a time that draws the whole button from its text, icon
// and state, sizes it to 34 pixels high with 16 pixels of padding beside the
// label, and sets the semibold body font. Subclasses choose the colours. Tab
// reaches the button, Space, Return or Enter presses it, and the accent ring
// shows while it has the keyboard.
#include "ui/Style/ButtonState.h"
#include "ui/Style/TextButtonPainting.h"

#include <QProxyStyle>

class QAbstractButton;
class QStyleOption;

namespace zuvo {

class TextButtonStyle : public QProxyStyle {
    Q_OBJECT

public:
    using QProxyStyle::polish;
    void polish(QWidget* widget) override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget) const override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    virtual TextButtonLook look(const ButtonState& state) const = 0;

    // The state the style reads from a drawing option.
    static ButtonState stateOf(const QStyleOption& option);

protected:
    TextButtonStyle();
    // Gives the button this style, its font, hover tracking and, with a
    // symbol name, that symbol in `foreground` as its icon.
    void applyTo(QAbstractButton& button, const QString& symbolName, const QColor& foreground);
};

} // namespace zuvo
