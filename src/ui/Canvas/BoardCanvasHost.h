#pragma once
// How the board window puts a canvas view on screen and keeps it current. The
// window fills in the inputs, makes the view once with `makeView` and calls
// `update` whenever an input changes: the view loads a document only when it is
// another document than the one it last loaded, and otherwise only takes new
// download progress and asset files. The canvas's statistics reach the window's
// controller one event-loop turn after the render pass that produced them.
#include "core/Model/Files/AssetStore.h"
#include "ui/Canvas/BoardCanvasView.h"

#include <QPointer>

#include <memory>

class QWidget;

namespace zuvo {

class BoardDocument;
class CanvasController;
class MiroPasting;
class TextFormatState;

struct BoardCanvasHost {
    // The document the view last loaded, compared by identity; one per view made.
    struct Coordinator {
        QPointer<BoardDocument> loadedDocument;
    };

    BoardDocument* document = nullptr;
    AssetStore assets;
    BoardCanvasView::ImageProgress imageProgress;
    MiroPasting* miroPaste = nullptr;
    TextFormatState* formatState = nullptr;
    CanvasController* controller = nullptr;
    bool isActive = true;

    std::shared_ptr<Coordinator> coordinator = std::make_shared<Coordinator>();

    // A new view showing the document, linked both ways (weakly) to the
    // controller, its statistics forwarded to the controller. Owned by `parent`
    // (or the caller without one).
    BoardCanvasView* makeView(QWidget* parent = nullptr) const;
    // Brings a view made by this host in line with the inputs.
    void update(BoardCanvasView& view) const;
};

} // namespace zuvo
