#pragma once
// A canvas view over a small document with a controller, sized 1000 × 800 and
// showing the world 1:1 from the origin, so that view points are world points
// until a test moves the viewport.
#include "CanvasEditingFixture.h"

#include "core/BoardWindow/Canvas/CanvasController.h"
#include "core/Document/BoardDocument.h"
#include "ui/Canvas/BoardCanvasView.h"

#include <memory>
#include <vector>

namespace zuvo::canvastest {

struct CanvasHarness {
    explicit CanvasHarness(std::vector<BoardItem> items, Viewport viewport = Viewport{{0, 0}, 1})
        : document(documentWith(std::move(items)))
    {
        view.resize(1000, 800);
        view.setController(&controller);
        controller.setView(&view);
        view.load(document.get(), AssetStore{});
        view.setViewport(viewport);
        view.render();
    }

    BoardDocument& doc() { return *document; }
    const BoardItem& item(std::int64_t id) { return *document->item(id); }
    Point center(std::int64_t id) { return document->layout().layouts.at(id).center; }
    // The view point of a world point.
    QPointF at(Point world) { return view.mapping().toQt(world); }
    std::size_t undoCount() { return document->history().undoStack.size(); }

    std::unique_ptr<BoardDocument> document;
    CanvasController controller;
    BoardCanvasView view;
};

} // namespace zuvo::canvastest
