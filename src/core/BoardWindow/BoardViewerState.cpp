/*
 * Builds loaded and failed states and compares states, which decides whether
 * BoardViewerViewModel::replaceState emits stateChanged.
 */
#include "core/BoardWindow/BoardViewerState.h"

namespace zuvo {

BoardViewerState BoardViewerState::loaded(BoardDocument* document, AssetStore assets, BoardPasteModel* pasteModel)
{
    BoardViewerState state;
    state.kind = Kind::loaded;
    state.document = document;
    state.assets = std::move(assets);
    state.pasteModel = pasteModel;
    return state;
}

BoardViewerState BoardViewerState::failed(QString message)
{
    BoardViewerState state;
    state.kind = Kind::failed;
    state.message = std::move(message);
    return state;
}

bool BoardViewerState::operator==(const BoardViewerState& other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::idle:
        return true;
    case Kind::loaded:
        // Assets and paste model are not compared, so a state differing only in those counts as
        // unchanged and observers are not told.
        return document == other.document;
    case Kind::failed:
        return message == other.message;
    }
    return false;
}

} // namespace zuvo
