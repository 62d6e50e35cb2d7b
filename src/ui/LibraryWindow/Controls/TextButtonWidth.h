#pragma once
// Text buttons beside each other are kept at their ideal width.
#include <QPushButton>

namespace zuvo {

inline void keepIdealWidth(QPushButton& button) { button.setFixedWidth(button.sizeHint().width()); }

} // namespace zuvo
