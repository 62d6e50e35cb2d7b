#pragma once
// What the canvas view's parts share: the document shown, the viewport, the
// host's inputs and the drag preview, and the parts themselves, each of which
// reaches the others and the view through this. Declared after the state they
// read, the parts are destroyed first; the text editing goes first of all, so
// that an edit still open is written while everything it needs is there.
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/CanvasKeyboard.h"
#include "ui/Canvas/CanvasPointerGestures.h"
#include "ui/Canvas/CanvasRenderBatch.h"
#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/CanvasTextEditing.h"

#include "core/BoardWindow/Canvas/CanvasController.h"
#include "core/Document/BoardDocument.h"
#include "core/Document/Layout/CanvasLayout.h"
#include "ui/Canvas/TextEditing/TextFormatState.h"

#include <QMetaObject>
#include <QPointer>

#include <memory>

namespace zuvo {

class BoardCanvasViewPrivate {
public:
    explicit BoardCanvasViewPrivate(BoardCanvasView& view);

    BoardCanvasView& view;

    QPointer<BoardDocument> document;
    AssetStore assets;
    // Written through moveViewport only, whatever moves the view.
    Viewport viewport;
    bool needsFit = true;
    QMargins fitInsets;
    BoardCanvasView::ImageProgress imageProgress;
    CanvasStats stats;
    BoardCanvasView::FindState find;
    std::shared_ptr<BoardCanvasView::PasteState> pasteState = std::make_shared<BoardCanvasView::PasteState>();
    QPointer<CanvasController> controller;
    QPointer<TextFormatState> formatState;
    // The drag preview (see BoardCanvasView::dragIDs).
    ItemIDSet dragIDs;
    Point dragDelta;

    // The widget's own bookkeeping.
    QPointer<QWidget> observedWindow;
    QMetaObject::Connection quitObserver;
    bool layoutPending = false;
    bool isActive = true; // hidden by setActive(false) until shown again

    // The view follows the document shown: each change of its board or of its
    // selection renders, at once or when the input being handled is through.
    QMetaObject::Connection boardChange;
    QMetaObject::Connection selectionChange;
    int renderBatches = 0;      // open CanvasRenderBatch scopes
    bool renderPending = false; // a change came in since the last pass

    CanvasRenderer renderer;
    CanvasPointerGestures pointer;
    CanvasKeyboard keyboard;
    CanvasTextEditing text; // last: destroyed first

    // Every road that moves the view (a fit, a zoom, a pan, focusing an item,
    // a caller's viewport) comes here: an open text edit is written before a
    // pass draws the moved view, so that no caller can forget it. The render
    // pass itself never ends an edit.
    void moveViewport(const Viewport& next);

    // The platform's layout pass: the view's size may have changed, a picture
    // may have arrived, or the view is shown again.
    void layoutPass();
    void requestLayoutPass();
    // Listens to the document's change signals, and no longer to the last one's.
    void follow(BoardDocument* shown);
    void documentChanged();
};

} // namespace zuvo
