#pragma once
// What the canvas controller needs of the canvas view, which lives in the widget
// layer above it: the document shown, redrawing, ending text editing, the cursor,
// the keyboard focus, the tool it reads back from the controller and the find
// results it outlines.
#include "core/BoardWindow/Canvas/CanvasTool.h"

#include <cstdint>
#include <optional>
#include <vector>

class QObject;

namespace zuvo {

class BoardDocument;

class CanvasViewLink {
public:
    virtual ~CanvasViewLink();

    // The object whose lifetime the link follows; the controller holds the link
    // weakly through it.
    virtual QObject* linkObject() = 0;
    // The document the view shows, or null.
    virtual BoardDocument* shownDocument() const = 0;
    // Brings the drawing in line with the document.
    virtual void render() = 0;
    // Closes an open in-place text edit, writing it when `commit`.
    virtual void endTextEditing(bool commit) = 0;
    // The tool of the view's controller (select without one).
    virtual CanvasTool currentTool() const = 0;
    // Shows the pointer cursor of the current tool.
    virtual void refreshCursor() = 0;
    // Makes the view take the keyboard when it is in a window.
    virtual void takeKeyboardFocus() = 0;
    // Outlines the find matches; with a current id, marks it, and with `reveal`
    // scrolls to it; without one keeps the current match where it is. A view
    // that shows no find results ignores them.
    virtual void setFind(std::vector<std::int64_t> matches, std::optional<std::int64_t> current, bool reveal = true);
    // Pans and zooms so that the item or connector is in view (no redraw). A
    // view that cannot ignores it.
    virtual void focus(std::int64_t id);
};

} // namespace zuvo
