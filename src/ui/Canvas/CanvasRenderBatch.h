#pragma once
// Holds back the redraws that the document's change signals ask for while the
// canvas view handles one input (a key, a click, a drag step, a menu action),
// so that the input renders once however many edits it makes; the pass runs
// when the outermost batch ends, unless the handler rendered since.
namespace zuvo {

class BoardCanvasViewPrivate;

class CanvasRenderBatch {
public:
    explicit CanvasRenderBatch(BoardCanvasViewPrivate& d);
    ~CanvasRenderBatch();
    CanvasRenderBatch(const CanvasRenderBatch&) = delete;
    CanvasRenderBatch& operator=(const CanvasRenderBatch&) = delete;

private:
    BoardCanvasViewPrivate& d_;
};

} // namespace zuvo
