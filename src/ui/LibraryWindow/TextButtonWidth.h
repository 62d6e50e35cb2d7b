#pragma once
// Text buttons beside each other are kept at their ideal width. A couple of
// pixels are added to the style's own measure, whose rounding of the text's
// advance otherwise elides the last letters of some labels.
#include <QPushButton>

namespace zuvo {

inline void keepIdealWidth(QPushButton& button)
{
    button.setFixedWidth(button.sizeHint().width() + 4);
}

} // namespace zuvo
