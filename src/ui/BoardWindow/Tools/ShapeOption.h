#pragma once
// One entry of the tool rail's shape picker: the shape kind the shape tool
// creates, its title and its symbol. Every kind but the triangle is offered.
#include "core/Model/Style/StyleEnums.h"

#include <QString>

#include <array>

namespace zuvo {

struct ShapeOption {
    ShapeKind kind;
    const char* title;
    const char* symbol;
};

inline constexpr std::array<ShapeOption, 6> shapeOptions{{
    {ShapeKind::rectangle, "Rectangle", "shape-rectangle"},
    {ShapeKind::roundedRectangle, "Rounded rectangle", "shape-rounded-rectangle"},
    {ShapeKind::ellipse, "Oval", "shape-oval"},
    {ShapeKind::diamond, "Diamond", "shape-diamond"},
    {ShapeKind::rightArrow, "Arrow", "shape-arrow"},
    {ShapeKind::cloud, "Cloud", "shape-cloud"},
}};

} // namespace zuvo
