#pragma once
// Which boards of the library are candidates for the boards pane: those of one
// space, Home, Recent, Starred or Trash.
#include "core/Library/BoardEntry.h"

#include <QHashFunctions>
#include <QUuid>

#include <functional>

namespace zuvo {

class LibrarySection {
public:
    enum class Kind { space, home, recent, starred, trash };

    static LibrarySection space(const QUuid& id) { return LibrarySection(Kind::space, id); }
    static LibrarySection home() { return LibrarySection(Kind::home, {}); }
    static LibrarySection recent() { return LibrarySection(Kind::recent, {}); }
    static LibrarySection starred() { return LibrarySection(Kind::starred, {}); }
    static LibrarySection trash() { return LibrarySection(Kind::trash, {}); }

    Kind kind() const { return kind_; }
    // The space's id for Kind::space; the null UUID otherwise.
    const QUuid& spaceID() const { return spaceID_; }

    bool contains(const BoardEntry& entry) const;

    bool operator==(const LibrarySection&) const = default;

private:
    LibrarySection(Kind kind, const QUuid& id) : kind_(kind), spaceID_(id) {}
    Kind kind_;
    QUuid spaceID_;
};

inline size_t qHash(const LibrarySection& s, size_t seed = 0)
{
    return qHashMulti(seed, static_cast<int>(s.kind()), s.spaceID());
}

} // namespace zuvo

template <> struct std::hash<zuvo::LibrarySection> {
    size_t operator()(const zuvo::LibrarySection& s) const noexcept { return zuvo::qHash(s); }
};
