#pragma once
// The canvas view's pointer: presses, drags and releases (selection, marquee,
// drag-move, panning with Space, the creation tools, the transform handles
// and the connector ends), the wheel and the pinch, and the decorations that
// follow a gesture (selection outline and handles, guides, attach target).
// A drag-move changes nothing in the document until the release; every
// gesture ends with at most one edit.
#include "core/BoardWindow/Canvas/CanvasTool.h"
#include "core/Document/Layout/BoardState.h"
#include "core/Document/Layout/ConnectorGeometry.h"
#include "core/Document/Editing/NewItemKind.h"
#include "core/Document/Gestures/SnapGuide.h"
#include "core/Document/Layout/CanvasLayout.h"
#include "core/Document/Layout/Viewport.h"
#include "ui/Canvas/CanvasInteraction.h"
#include "ui/Canvas/Editing/TransformHandle.h"
#include "ui/Canvas/Editing/ToolCreation.h"

#include <QPainterPath>
#include <QPointF>
#include <QPointer>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QMouseEvent;
class QNativeGestureEvent;
class QWheelEvent;

namespace zuvo {

class BoardCanvasViewPrivate;
class BoardDocument;

class CanvasPointerGestures {
public:
    using Interaction = CanvasInteraction;

    explicit CanvasPointerGestures(BoardCanvasViewPrivate& d);

    // The pointer gesture in progress and the creation rubber band.
    const Interaction::State& interaction() const { return interaction_; }
    const std::optional<ToolCreation>& creation() const { return creation_; }
    bool hasGesture() const;

    // The view's mouse, wheel and pinch events; false for what they leave to
    // the widget (buttons other than the left one, moves without a gesture).
    bool mousePress(QMouseEvent& event, int clickCount);
    bool mouseMove(QMouseEvent& event);
    bool mouseRelease(QMouseEvent& event);
    void wheel(QWheelEvent& event);
    bool pinch(QNativeGestureEvent& event);
    // Ends the gesture in progress as its release would, before a key or menu
    // command changes the board under it, or when the view loses the focus.
    void endGestureBeforeEdit();
    // Moves the viewport; an open text edit is committed where it changes,
    // before the render pass, never from inside it.
    void changeViewport(const Viewport& next);

    // Tools and creation.
    std::optional<NewItemKind> creationKind() const;
    bool toolShortcut(const QString& characters);
    bool beginCreation(Point world);
    void updateCreation(Point world);
    void finishCreation();
    void cancelCreation();

    // Connector ends.
    std::optional<std::int64_t> selectedConnector() const;
    bool beginEndpointDrag(Point world);
    void dragEndpoint(Point world);
    void drawAttachHighlight(const std::optional<AttachTarget>& target);
    void drawEndpointHandles(QPainterPath& path) const;

    // Selection and transform handles.
    std::optional<std::pair<std::int64_t, ItemLayout>> transformTarget() const;
    std::optional<TransformHandle> handleAt(const ItemLayout& rect, Point world) const;
    bool beginTransform(Point world);
    void dragTransform(std::int64_t id, TransformHandle handle, Point world, Qt::KeyboardModifiers modifiers);
    void dragGroupTransform(TransformHandle handle, Point world, Qt::KeyboardModifiers modifiers);
    // The selection outline and handles (every render pass).
    void drawSelection();

    // Snapping guides.
    std::vector<Rect> snapCandidates(const IDSet& excluded, const Rect& moving) const;
    Point snappedDragDelta(const std::vector<std::int64_t>& roots, Point rawDelta);
    void drawGuides(const std::vector<SnapGuide>& guides);

private:
    // What a drag-move moves and can snap to, gathered once per gesture.
    struct DragCache {
        std::int64_t revision = -1;
        std::vector<std::int64_t> roots;
        Rect moving = Rect::null(); // the roots' boxes at the start of the drag
        ItemIDSet movingIDs;        // the roots and their descendants
        std::vector<Rect> candidates;
    };

    Point worldPoint(QPointF at) const;
    void pointerPressed(QPointF at, Qt::KeyboardModifiers modifiers, int clickCount);
    void pointerPress(QPointF at, Qt::KeyboardModifiers modifiers, int clickCount);
    void pointerDragged(QPointF at, Qt::KeyboardModifiers modifiers);
    void pointerReleased();
    void dragMoveStep(const Interaction::Drag& drag, Point world);
    void marqueeStep(const Interaction::Marquee& marquee, Point world);
    void zoomStep(const Viewport& next);
    void setControllerTool(CanvasTool tool);

    BoardCanvasViewPrivate& d_;
    Interaction::State interaction_ = Interaction::None{};
    std::optional<ToolCreation> creation_;
    QPointF lastPointer_;
    QPointer<BoardDocument> gestureDocument_; // the document the gesture in progress began on
    DragCache dragCache_;
    std::optional<std::vector<Rect>> resizeCandidates_; // of the resize gesture in progress
};

} // namespace zuvo
