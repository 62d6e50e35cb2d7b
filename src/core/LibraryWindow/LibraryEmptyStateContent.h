#pragma once
// What the boards pane says when no board is shown: why (no search results, an
// empty library, an empty section) and whether to offer the first-board
// actions.
#include "core/Library/Browsing/LibrarySection.h"

#include <QString>

#include <optional>

namespace zuvo {

struct LibraryEmptyStateContent {
    QString icon; // symbol name
    QString title;
    std::optional<QString> message;
    bool showsActions = false;
    bool operator==(const LibraryEmptyStateContent&) const = default;
};

// `search` as typed (trimmed here); `libraryIsEmpty`: no board at all, Trash
// included.
LibraryEmptyStateContent libraryEmptyStateContent(const QString& search, const LibrarySection& section,
                                                  bool libraryIsEmpty);

} // namespace zuvo
