#pragma once
// What a board viewer holds: nothing, an open board (its document, the asset
// index its paste model built when it opened, and the paste model), or the
// message of the last failed open. The pointers belong to the viewer and stay
// valid while the viewer holds this state.
#include "core/Model/Files/AssetStore.h"

#include <QString>

namespace zuvo {

class BoardDocument;
class BoardPasteModel;

struct BoardViewerState {
    enum class Kind { idle, loaded, failed };

    Kind kind = Kind::idle;
    // loaded only
    BoardDocument* document = nullptr;
    AssetStore assets;
    BoardPasteModel* pasteModel = nullptr;
    // failed only
    QString message;

    static BoardViewerState idle() { return {}; }
    static BoardViewerState loaded(BoardDocument* document, AssetStore assets, BoardPasteModel* pasteModel);
    static BoardViewerState failed(QString message);

    bool isIdle() const { return kind == Kind::idle; }
    bool isLoaded() const { return kind == Kind::loaded; }
    bool isFailed() const { return kind == Kind::failed; }

    // Two loaded states are equal when they hold the same document object, two
    // failed ones when their messages are equal; different kinds never are.
    bool operator==(const BoardViewerState& other) const;
};

} // namespace zuvo
