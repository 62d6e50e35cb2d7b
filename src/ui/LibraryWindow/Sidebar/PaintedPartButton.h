#pragma once
// A button laid over a part that its parent paints (the Spaces disclosure and
// "New Space" in the sections list): it draws nothing but the focus ring of
// a TabFocusButton, whose keys and focus it has. For screen readers it is a
// button with its name, help text and, when given, a value and an expanded or
// collapsed state.
#include "ui/Style/TabFocusButton.h"

#include <optional>

namespace zuvo {

class PaintedPartButton final : public TabFocusButton {
    Q_OBJECT

public:
    PaintedPartButton(const QString& name, const QString& toolTip, QWidget* parent);

    // The accessibility value ("Expanded", "Collapsed"); empty for none.
    QString value() const { return value_; }
    void setValue(const QString& value);
    // Whether the button folds something, and whether that is open now.
    std::optional<bool> expanded() const { return expanded_; }
    void setExpanded(std::optional<bool> expanded);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString value_;
    std::optional<bool> expanded_;
};

} // namespace zuvo
