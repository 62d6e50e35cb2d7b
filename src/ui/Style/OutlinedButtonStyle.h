#pragma once
// The secondary text button: surface fill with a thin border inside its edge,
// ink text, the selected colour while pressed, 40 % opacity when disabled.
// One shared instance is applied to each QPushButton that should look like this.
#include "ui/Style/TextButtonStyle.h"

namespace zuvo {

class OutlinedButtonStyle final : public TextButtonStyle {
    Q_OBJECT

public:
    static OutlinedButtonStyle& shared();
    // Styles the button; with a symbol name, that symbol leads the label.
    static void apply(QAbstractButton& button, const QString& symbolName = {});

    TextButtonLook look(const ButtonState& state) const override;
    static TextButtonLook lookFor(const ButtonState& state);

private:
    OutlinedButtonStyle() = default;
};

} // namespace zuvo
