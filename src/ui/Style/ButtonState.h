#pragma once
// What the button styles read of a button when they draw it.
namespace zuvo {

struct ButtonState {
    bool isEnabled = true;
    bool isPressed = false;
    bool isHovered = false;
    bool isSelected = false; // checked; only panel buttons show it

    bool operator==(const ButtonState&) const = default;
};

} // namespace zuvo
