/*
 * Works out the icon, title, message and action flag for a pane without boards. The search text is
 * trimmed once and handed on to the helpers, so they agree on whether a search is active. A search
 * wins in each of them; without one the icon follows the section, while title and message put an
 * empty library ahead of it.
 */
#include "core/LibraryWindow/LibraryEmptyStateContent.h"

namespace zuvo {

namespace {

QString emptyIcon(bool searching, LibrarySection::Kind kind)
{
    // An empty library plays no part in the icon: Starred then shows the star beside "No boards
    // yet".
    if (searching)
        return QStringLiteral("edit-find");
    switch (kind) {
    case LibrarySection::Kind::recent:
        return QStringLiteral("document-open-recent");
    case LibrarySection::Kind::starred:
        return QStringLiteral("star");
    case LibrarySection::Kind::trash:
        return QStringLiteral("user-trash");
    // Home and spaces share the fallback after the switch. With no default label, a compiler can
    // warn about a kind that is not handled.
    case LibrarySection::Kind::home:
    case LibrarySection::Kind::space:
        break;
    }
    return QStringLiteral("no-boards");
}

QString emptyTitle(const QString& term, LibrarySection::Kind kind, bool libraryIsEmpty)
{
    if (!term.isEmpty())
        return QStringLiteral("No results for \u201C") + term + QStringLiteral("\u201D");
    if (libraryIsEmpty)
        return QStringLiteral("No boards yet");
    switch (kind) {
    case LibrarySection::Kind::recent:
        return QStringLiteral("Nothing opened yet");
    case LibrarySection::Kind::starred:
        return QStringLiteral("No starred boards");
    case LibrarySection::Kind::trash:
        return QStringLiteral("Trash is empty");
    case LibrarySection::Kind::home:
    case LibrarySection::Kind::space:
        break;
    }
    return QStringLiteral("No boards here");
}

std::optional<QString> emptyMessage(bool searching, LibrarySection::Kind kind, bool libraryIsEmpty)
{
    if (searching)
        return QStringLiteral("Check the spelling or try another title.");
    if (libraryIsEmpty)
        return QStringLiteral("Create a blank board, import one, or back up your boards from Miro.");
    if (kind == LibrarySection::Kind::starred)
        return QStringLiteral("Star a board to find it here.");
    return std::nullopt;
}

} // namespace

LibraryEmptyStateContent libraryEmptyStateContent(const QString& search, const LibrarySection& section,
                                                  bool libraryIsEmpty)
{
    // QString::trimmed removes the Unicode white space and line breaks at both ends.
    const QString term = search.trimmed();
    // A search of nothing but spaces trims to an empty term and counts as no search.
    const bool searching = !term.isEmpty();
    // Typing "plan" in an empty library gives the no-results title and no actions, since the
    // search wins.
    return {emptyIcon(searching, section.kind()), emptyTitle(term, section.kind(), libraryIsEmpty),
            emptyMessage(searching, section.kind(), libraryIsEmpty), !searching && libraryIsEmpty};
}

} // namespace zuvo
