#pragma once
// Where a board item sits: one of five cases, as board.json stores them.
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

namespace zuvo {

struct ItemPosition {
    // The item has no place of its own; it is kept but gets no layout.
    struct None {
        bool operator==(const None&) const = default;
    };
    // The item's centre in board coordinates.
    struct Canvas {
        double x = 0;
        double y = 0;
        bool operator==(const Canvas&) const = default;
    };
    // The centre measured from the parent's top-left corner, in its own frame.
    struct Parent {
        double x = 0;
        double y = 0;
        std::optional<QString> container;
        bool operator==(const Parent&) const = default;
    };
    // A cell item of a grid, measured like Parent.
    struct Grid {
        std::int64_t row = 0;
        std::int64_t column = 0;
        double x = 0;
        double y = 0;
        bool operator==(const Grid&) const = default;
    };
    // A placement by reference and index, placed approximately by the layout.
    struct StringIndex {
        std::int64_t refID = 0;
        std::int64_t index = 0;
        bool operator==(const StringIndex&) const = default;
    };

    using Value = std::variant<None, Canvas, Parent, Grid, StringIndex>;
    Value value;

    ItemPosition() = default;
    ItemPosition(None v) : value(v) {}
    ItemPosition(Canvas v) : value(v) {}
    ItemPosition(Parent v) : value(std::move(v)) {}
    ItemPosition(Grid v) : value(v) {}
    ItemPosition(StringIndex v) : value(v) {}

    static ItemPosition canvas(double x, double y) { return Canvas{x, y}; }
    static ItemPosition parent(double x, double y, std::optional<QString> container = std::nullopt)
    {
        return Parent{x, y, std::move(container)};
    }

    template <class T> const T* get() const { return std::get_if<T>(&value); }
    template <class T> T* get() { return std::get_if<T>(&value); }
    template <class T> bool is() const { return std::holds_alternative<T>(value); }

    bool operator==(const ItemPosition&) const = default;
};

} // namespace zuvo
