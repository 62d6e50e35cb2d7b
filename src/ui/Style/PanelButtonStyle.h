#pragma once
// The square icon-only buttons of the board window's floating panels: a 36 × 36
// button showing only its symbol at 17 pixels in ink, on a rounded background
// that is the selected colour when the button is checked or pressed, the panel
// colour while hovered (and enabled), and clear otherwise; 40 % opacity when
// disabled. A checked button is the panel's "selected" one (the current tool).
#include "ui/Style/ButtonState.h"

#include <QColor>
#include <QProxyStyle>

#include <optional>

class QToolButton;

namespace zuvo {

class PanelButtonStyle final : public QProxyStyle {
    Q_OBJECT

public:
    static constexpr int side = 36;
    static constexpr int iconSize = 17;
    static constexpr int cornerRadius = 8;

    static PanelButtonStyle& shared();

    // A panel button: the symbol as its only visible label, the title for
    // accessibility, the help text as its tooltip. It takes no keyboard focus.
    static QToolButton* makeButton(const QString& symbolName, const QString& title, const QString& helpText,
                                   QWidget* parent = nullptr);
    // Gives an existing tool button the panel look.
    static void apply(QToolButton& button);

    // The background for a state; none is clear.
    static std::optional<QColor> background(const ButtonState& state);
    static double opacity(const ButtonState& state) { return state.isEnabled ? 1.0 : 0.4; }

    using QProxyStyle::polish;
    void polish(QWidget* widget) override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget) const override;

private:
    PanelButtonStyle() = default;
};

} // namespace zuvo
