#pragma once
// A table read from outside data: an optional header and rows of cell texts;
// rows may differ in length.
#include <QStringList>

#include <vector>

namespace zuvo {

struct Table {
    QStringList header; // empty when the table has none
    std::vector<QStringList> rows;
    bool operator==(const Table&) const = default;
};

} // namespace zuvo
