/*
 * Decides whether a board belongs to a section. A trashed board belongs to Trash alone, even if it
 * is starred, was opened or carries the section's space id.
 */
#include "core/Library/Browsing/LibrarySection.h"

namespace zuvo {

bool LibrarySection::contains(const BoardEntry& entry) const
{
    switch (kind_) {
    case Kind::space:
        return !entry.isTrashed() && entry.spaceID == spaceID_;
    case Kind::home:
        return !entry.isTrashed();
    case Kind::recent:
        return !entry.isTrashed() && entry.lastOpenedAt.has_value();
    case Kind::starred:
        return !entry.isTrashed() && entry.isStarred;
    case Kind::trash:
        return entry.isTrashed();
    }
    return false;
}

} // namespace zuvo
