#pragma once
// The primary text button: dark ink fill, light text, 34 pixels high, dimmed
// to 75 % while pressed and to 40 % when disabled. One shared instance is
// applied to each QPushButton that should look like this.
#include "ui/Style/TextButtonStyle.h"

namespace zuvo {

class FilledButtonStyle final : public TextButtonStyle {
    Q_OBJECT

public:
    static FilledButtonStyle& shared();
    // Styles the button; with a symbol name, that symbol leads the label.
    static void apply(QAbstractButton& button, const QString& symbolName = {});

    TextButtonLook look(const ButtonState& state) const override;
    static TextButtonLook lookFor(const ButtonState& state);

private:
    FilledButtonStyle() = default;
};

} // namespace zuvo
