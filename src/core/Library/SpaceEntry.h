#pragma once
// One user-made space of the library, as a plain copy of its catalogue row.
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <cstdint>

namespace zuvo {

struct SpaceEntry {
    QUuid id;
    QString name; // stored trimmed
    QDateTime createdAt;
    std::int64_t sortOrder = 0; // position among the spaces, ascending

    bool operator==(const SpaceEntry&) const = default;
};

} // namespace zuvo
