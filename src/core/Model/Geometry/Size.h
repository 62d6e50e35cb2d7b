#pragma once
// A width and height pair; may be negative until a rectangle is standardised.

namespace zuvo {

struct Size {
    double width = 0;
    double height = 0;

    bool operator==(const Size&) const = default;
};

} // namespace zuvo
