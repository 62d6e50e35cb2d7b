#pragma once
// The widget that shows one open board. It draws the document through a tree of
// retained layers: one ItemLayer per visible item, one ConnectorLayer per visible
// connector, the grid behind them and six decoration layers in front. Every
// visual change goes through the render pass (`render`), which brings the layers
// in line with the document, the viewport and the view's transient state and
// then asks for one repaint; painting only paints the layer tree.
#include "core/BoardWindow/Canvas/CanvasController.h"
#include "core/BoardWindow/Canvas/CanvasStats.h"
#include "core/BoardWindow/Canvas/CanvasViewLink.h"
#include "core/Document/BoardDocument.h"
#include "core/Document/Layout/BoardState.h"
#include "core/Document/Layout/CanvasLayout.h"
#include "core/Document/Layout/Viewport.h"
#include "core/Model/Files/AssetStore.h"
#include "core/Model/BoardItem.h"
#include "core/Model/Style/ResolvedStyle.h"
#include "core/Model/RichText/TextRun.h"
#include "ui/Canvas/CanvasViewMapping.h"
#include "ui/Canvas/Images/BoardImageCache.h"
#include "ui/Canvas/Layers/ItemLayer.h"
#include "ui/Canvas/Text/StickyFitCache.h"
#include "ui/Canvas/LayerTraces.h"
#include "ui/Canvas/TextEditing/ItemTextEditor.h"
#include "ui/Canvas/TextEditing/TextFormatState.h"
#include "ui/Canvas/ToolCreation.h"
#include "ui/Canvas/ZoomPreview.h"
// Pointer, keyboard, tools and handles
#include "core/Document/Layout/ConnectorGeometry.h"
#include "core/Document/Editing/NewItemKind.h"
#include "core/Document/Gestures/SnapGuide.h"
#include "ui/Canvas/Editing/CanvasEventRouter.h"
#include "ui/Canvas/Editing/TransformHandle.h"
#include <QPainterPath>
#include <utility>
class QNativeGestureEvent;
// End of pointer, keyboard, tools and handles

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

namespace zuvo {

class CanvasGridLayer;
class CanvasLayer;
class ConnectorLayer;
class MiroPasting;
class ShapeLayer;

class BoardCanvasView final : public QWidget, public CanvasViewLink {
    Q_OBJECT

public:
    using Stats = CanvasStats;
    // Image resource id to download progress, 0…1.
    using ImageProgress = std::map<QString, double>;
    // Ids to draw in one pass, ascending and unique.
    using VisibleIDs = std::vector<std::int64_t>;

    // Find results shown on the canvas.
    struct FindState {
        std::vector<std::int64_t> matches;
        std::optional<std::int64_t> current;
        bool operator==(const FindState&) const = default;
    };

    // Paste bookkeeping, shared with the paste handling.
    struct PasteState {
        MiroPasting* miro = nullptr;
        int copyChangeCount = -1;
    };

    // The pointer gesture in progress. The transform gestures join this list with
    // the transform handles.
    struct Interaction {
        // Pointer, keyboard, tools and handles
        struct Transform {
            std::int64_t id = 0;
            TransformHandle handle;
            bool operator==(const Transform&) const = default;
        };
        struct GroupTransform {
            TransformHandle handle;
            bool operator==(const GroupTransform&) const = default;
        };
        // End of pointer, keyboard, tools and handles
        struct None {
            bool operator==(const None&) const = default;
        };
        struct Endpoint {
            std::int64_t id = 0;
            bool operator==(const Endpoint&) const = default;
        };
        struct Drag {
            std::vector<std::int64_t> roots;
            Point start; // world
            bool operator==(const Drag&) const = default;
        };
        struct Marquee {
            Point start; // world
            IDSet base;  // the selection kept from before
            bool operator==(const Marquee&) const = default;
        };
        struct Pan {
            bool operator==(const Pan&) const = default;
        };
        struct Create {
            bool operator==(const Create&) const = default;
        };
        using State = std::variant<Transform, GroupTransform, Endpoint, Drag, Marquee, None, Pan, Create>;
    };

    static constexpr double decorationZPosition = 1'000'000'000;
    static constexpr double fitPadding = 48;
    // The backing scale used while the view is in no window.
    static constexpr double detachedBackingScale = 2;

    explicit BoardCanvasView(QWidget* parent = nullptr);
    ~BoardCanvasView() override;

    // MARK: Document and drawing

    // Shows a document with the bundle's image files: fresh caches and layers, a
    // fit on the next chance, then a render pass.
    void load(BoardDocument* document, AssetStore assets);
    // The render pass; nothing without a document.
    void render() override;
    using QWidget::render; // painting the widget into a device
    // Fits the board into the view once `needsFit` is set and the view has a size.
    void fitIfNeeded();

    // The item's text runs, cached by id and parsed again only when its
    // rich-text source changes.
    const std::vector<TextRun>& textRuns(const BoardItem& item);
    // The item's resolved style, cached by id while its Miro id is unchanged.
    const ResolvedStyle& resolvedStyle(const BoardItem& item);
    // The resolved style of the document's item with the id; the base style
    // without a document or such an item.
    ResolvedStyle styleForItem(std::int64_t id);
    // The centre moved by the drag offset when the id is being dragged.
    Point displayCenter(std::int64_t id, Point center) const;
    // Drops the layers of the ids.
    void removeLayers(const std::vector<std::int64_t>& ids);
    // Creates or updates the layer of one connector from its world path; nothing
    // without an item. True when its drawing changed (not only its place).
    bool updateConnectorLayer(const BoardItem* item, const std::vector<Point>& path, double z, bool storedPath);

    // Takes a new asset index; unreadable images are tried again and the view
    // renders, unless the index is unchanged.
    void setAssets(const AssetStore& assets);
    // Takes new download progress and renders, unless it is unchanged.
    void setImageProgress(const ImageProgress& progress);
    // Shows or hides the canvas with the board window's mode; hiding gives up
    // the keyboard, showing renders and takes it.
    void setActive(bool active);

    // MARK: State (read by the board window, the host and tests)

    BoardDocument* document() const { return document_.data(); }
    const AssetStore& assets() const { return assets_; }
    const ImageProgress& imageProgress() const { return imageProgress_; }
    const Stats& stats() const { return stats_; }
    const Viewport& viewport() const { return viewport_; }
    // Sets the viewport without rendering (navigation renders itself).
    void setViewport(const Viewport& viewport) { viewport_ = viewport; }
    bool needsFit() const { return needsFit_; }
    void setNeedsFit(bool needsFit) { needsFit_ = needsFit; }
    CanvasViewMapping mapping() const;
    double backingScale() const;

    const std::unordered_map<std::int64_t, std::shared_ptr<ItemLayer>>& itemLayers() const { return itemLayers_; }
    const std::unordered_map<std::int64_t, std::shared_ptr<ConnectorLayer>>& connectorLayers() const
    {
        return connectorLayers_;
    }
    const CanvasLayer& rootLayer() const { return *root_; }
    const CanvasGridLayer& gridLayer() const { return *gridLayer_; }
    const ShapeLayer& selectionLayer() const { return *selectionLayer_; }
    const ShapeLayer& marqueeLayer() const { return *marqueeLayer_; }
    const ShapeLayer& guideLayer() const { return *guideLayer_; }
    const ShapeLayer& attachLayer() const { return *attachLayer_; }
    const ShapeLayer& findLayer() const { return *findLayer_; }
    const ShapeLayer& currentFindLayer() const { return *currentFindLayer_; }
    BoardImageCache& imageCache() { return imageCache_; }
    // The decoded pictures the canvas holds in its cache and its layers (each
    // bitmap once) plus the room reserved for decodes on their way, in bytes.
    qint64 heldPictureBytes() const;
    const FindState& find() const { return find_; }

    // Whether the frames show a zoom in progress from the board cache, scaled.
    bool isPreviewingZoom() const { return zoomPreview_.isActive(); }
    // Render passes run so far (passes without a document do not count).
    std::uint64_t renderPassCount() const { return renderPasses_; }
    const StickyFitCache& stickyFits() const { return stickyFits_; }
    // Rich-text sources parsed by `textRuns` so far.
    std::uint64_t textParseCount() const { return textParses_; }
    // Connector paths rebuilt by render passes so far (panning rebuilds none).
    std::uint64_t connectorPathBuildCount() const { return connectorPathBuilds_; }
    // Connectors routed again by render passes to follow a drag preview.
    std::uint64_t connectorRouteCount() const { return connectorRoutes_; }

    // MARK: The board cache (BoardCanvasView+Cache)
    // The board without its decorations (selection, marquee, guides, attach
    // target, find outlines) is kept as one device-pixel image and drawn again
    // only where it changed; a pan moves the image and draws the strips it
    // uncovers. Decorations are drawn over it on every paint.

    // What the latest paint drew into the cache: device-pixel rectangles, and
    // how many layers were painted.
    struct CachePaint {
        bool whole = false;
        std::vector<QRect> rects;
        std::size_t layers = 0;
        bool operator==(const CachePaint&) const = default;
    };
    const CachePaint& lastCachePaint() const { return lastCachePaint_; }
    // Draws the board as the cache holds it (decorations included) into an
    // image of `size` device pixels at `devicePixelRatio`; the same as painting.
    // With `direct`, draws every layer afresh instead, for comparison.
    QImage drawFrame(double devicePixelRatio, bool direct);
    // The bytes the cache holds.
    qint64 cacheBytes() const;

    // The drag preview: ids drawn moved by `delta` (the dragged roots and their
    // descendants) until the gesture ends.
    const ItemIDSet& dragIDs() const { return dragIDs_; }
    Point dragDelta() const { return dragDelta_; }
    void setDragPreview(ItemIDSet ids, Point delta);

    // MARK: Links (set by the host)

    std::function<void(const Stats&)> onStatsChange;
    PasteState& pasteState() { return *pasteState_; }
    TextFormatState* formatState() const { return formatState_.data(); }
    void setFormatState(TextFormatState* state) { formatState_ = state; }
    CanvasController* controller() const { return controller_.data(); }
    void setController(CanvasController* controller) { controller_ = controller; }

    // MARK: CanvasViewLink

    QObject* linkObject() override { return this; }
    BoardDocument* shownDocument() const override { return document(); }
    // The open in-place text editor, or null.
    ItemTextEditor* textEditor() const { return textEditor_.data(); }
    // Closes an open in-place text edit; nothing while none is open.
    void endTextEditing(bool commit) override;
    CanvasTool currentTool() const override;
    void refreshCursor() override;
    void takeKeyboardFocus() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct CachedStyle {
        QString miroID;
        ResolvedStyle style;
    };

    // What one item looks like in the current pass.
    struct RenderState {
        QString text;
        std::vector<TextRun> runs;
        QImage image;
        bool isPlaceholder = false;
        bool isMissingImage = false;
        std::optional<ItemLayer::Loading> loading;
    };

    // Where a connector layer's path was built: its world path and style at a
    // zoom, drawn relative to `anchor` (a world point) so that a pan only moves
    // the layer.
    struct ConnectorPlacement {
        std::vector<Point> path;
        ResolvedStyle style;
        double zoom = 0;
        Point anchor;
        // What else the path, its style and the caption were made from: while
        // these and the zoom stay, a pan only moves the layer.
        struct Inputs {
            std::int64_t revision = -1;
            double backingScale = 0;
            std::optional<std::int64_t> editedID; // the in-place editor's item
            bool storedPath = false; // the document's path, not a drag preview
            bool operator==(const Inputs&) const = default;
        } inputs;
    };

    // `pixelsOnScreen` is the longer side of the item's box in device pixels:
    // a picture is decoded at the resolution that needs.
    RenderState renderState(const BoardItem& item, double pixelsOnScreen = BoardImageCache::maxPixelSize);
    RenderState imageRenderState(const BoardItem& item, double pixelsOnScreen);
    VisibleIDs idsToDraw(const Rect& visible) const;
    // Both return whether the layer's drawing changed (not only its place).
    bool renderItem(const BoardItem& item, const ItemLayout& layout, double z, const CanvasViewMapping& map,
                    double scale, Stats& counts);
    bool renderConnector(std::int64_t id, const std::vector<Point>& storedPath, double z,
                         const std::vector<std::int64_t>& following);
    // The connectors attached to dragged items, ascending: only they are routed
    // again while the drag preview moves.
    std::vector<std::int64_t> connectorsFollowingDrag() const;
    // What a pass depends on besides the origin and the drag preview: while
    // it stays, a pan only moves the layers that stay in view.
    struct PassKey {
        const BoardDocument* document = nullptr;
        std::int64_t revision = 0;
        double zoom = 0;
        double backingScale = 0;
        std::optional<std::int64_t> editedID;
        int width = 0;
        int height = 0;
        std::uint64_t pictureChanges = 0;
        bool operator==(const PassKey&) const = default;
    };
    // A layer of the last pass and the world point its position follows (a
    // connector's anchor, an item's centre).
    struct PlacedLayer {
        std::int64_t id = 0;
        CanvasLayer* layer = nullptr;
        Point world;
        bool isConnector = false;
        QString pictureKey; // the image resource id of an image item, if any
    };
    PassKey passKey() const;
    void movePlacedLayer(const PlacedLayer& placed, const CanvasViewMapping& map, Stats& counts) const;
    void layoutPass();
    void requestLayoutPass();
    void clearLayers();
    void applyStats(const Stats& next);
    void styleDecorationLayers();
    void placeFixedLayers();

    // Save observers.
    void registerSaveObservers();
    void saveDocument();

    std::shared_ptr<PasteState> pasteState_ = std::make_shared<PasteState>();
    QPointer<BoardDocument> document_;
    AssetStore assets_;
    std::unordered_map<std::int64_t, CachedStyle> styles_;
    std::unordered_map<std::int64_t, std::vector<TextRun>> runs_;
    StickyFitCache stickyFits_; // the sticky notes' fitted text sizes
    std::unordered_map<std::int64_t, QString> runSources_;
    QPointer<ItemTextEditor> textEditor_;
    QPointer<TextFormatState> formatState_;
    std::unordered_map<std::int64_t, std::shared_ptr<ItemLayer>> itemLayers_;
    std::unordered_map<std::int64_t, std::shared_ptr<ConnectorLayer>> connectorLayers_;
    std::unordered_map<std::int64_t, ConnectorPlacement> connectorPlacements_;
    VisibleIDs lastVisible_; // the ids of the last render pass
    std::vector<PlacedLayer> placedLayers_; // of the last pass, ascending ids
    std::optional<PassKey> lastPassKey_;    // none after a pass during a drag
    // Counts decodes finished, asset and download changes: what may change a
    // picture's look between passes at one zoom.
    std::uint64_t pictureChanges_ = 0;
    BoardImageCache imageCache_;
    std::shared_ptr<CanvasGridLayer> gridLayer_;
    QPointer<CanvasController> controller_;
    std::optional<ToolCreation> creation_;
    Viewport viewport_;
    bool needsFit_ = true;
    ImageProgress imageProgress_;
    Stats stats_;
    Interaction::State interaction_ = Interaction::None{};
    Point dragDelta_;
    ItemIDSet dragIDs_;
    bool isSpaceDown_ = false;
    FindState find_;

    std::shared_ptr<CanvasLayer> root_;
    std::shared_ptr<ShapeLayer> findLayer_;
    std::shared_ptr<ShapeLayer> currentFindLayer_;
    std::shared_ptr<ShapeLayer> selectionLayer_;
    std::shared_ptr<ShapeLayer> guideLayer_;
    std::shared_ptr<ShapeLayer> attachLayer_;
    std::shared_ptr<ShapeLayer> marqueeLayer_;

    QPointer<QWidget> observedWindow_;
    QMetaObject::Connection quitObserver_;
    bool layoutPending_ = false;
    bool renderBeforeNextFrame_ = false; // a pan moved the viewport since the last pass
    bool painting_ = false;
    bool isActive_ = true; // hidden by setActive(false) until shown again
    std::uint64_t renderPasses_ = 0;
    std::uint64_t textParses_ = 0;
    std::uint64_t connectorPathBuilds_ = 0;
    std::uint64_t connectorRoutes_ = 0;

    struct BoardCache {
        // Device pixels without the decorations. The view's pixels are one
        // run of `size` rows in `pixels`, starting at `start`, with no gap
        // between rows: a pan by (dx, dy) pixels only moves the start by
        // dy rows and dx pixels, and what that shifts across a row's edge lies
        // in the strips the pan uncovers, which are drawn afresh.
        std::vector<quint32> pixels;
        QSize size;
        qsizetype start = 0;
        double devicePixelRatio = 0;
        double zoom = 0;
        Point origin;
        bool whole = true;    // the next paint draws everything
        std::vector<QRectF> dirty; // view points from the world's origin (see LayerTrace)
        QImage view() const;  // the view's pixels, shared, read-only
        QImage view();        // the same, to paint into
        // Moves the start against a pan by `shift` device pixels; false where
        // the run cannot move that far (the caller draws everything).
        bool pan(QPoint shift);
        void reset(QSize viewSize);
    };
    // Records where each drawn layer stands and marks what changed as dirty.
    void traceLayer(std::int64_t id, const CanvasLayer& layer, bool drawingChanged, Point anchor);
    // Drops the traces of the ids that left the view.
    void endTrace(const std::vector<std::int64_t>& gone);
    void markDirty(const QRectF& anchored);
    void invalidateCache();
    void bringCacheUpToDate(double devicePixelRatio);
    QRegion dirtyTiles(QSize pixels, double devicePixelRatio) const;
    void paintIntoCache(const QRegion& deviceRegion, double devicePixelRatio);
    // The board's layers that may draw into `area` (view points from the
    // world's origin), in drawing order.
    // Each with what it covers, unbounded for a layer drawn wherever the view is.
    std::vector<std::pair<const CanvasLayer*, QRectF>> cacheLayersMeeting(const std::vector<QRectF>& area) const;
    // Draws the cache with its view pixel (0, 0) at the painter's device origin.
    void drawCache(QPainter& painter) const;
    // A frame of a zoom in progress: the cache and the decorations of the last
    // pass, scaled and moved to the current viewport.
    void paintZoomPreview(QPainter& painter, const QRegion& region) const;
    void paintDecorations(QPainter& painter) const;

    LayerTraces traces_;
    BoardCache cache_;
    Viewport renderedViewport_; // of the last render pass
    ZoomPreview zoomPreview_{[this] { render(); }};
    CachePaint lastCachePaint_;
    Point traceAnchor_;       // origin × zoom of the traced pass
    double traceZoom_ = 0;
    struct CaptionKey {
        QString text;
        std::optional<Point> middle;
        double zoom = 0;
        bool operator==(const CaptionKey&) const = default;
    };
    std::unordered_map<std::int64_t, CaptionKey> captionKeys_;

    // MARK: Pointer, keyboard, tools and handles
    // Bodies in BoardCanvasView+Pointer, +Navigation, +Menu, +Keyboard, +Tools,
    // +Transform, +Snapping and +Connectors.
public:
    // The pointer gesture in progress, the Space key and the creation rubber band.
    const Interaction::State& interaction() const { return interaction_; }
    bool isSpaceDown() const { return isSpaceDown_; }
    const std::optional<ToolCreation>& creation() const { return creation_; }

    // Zooms about the view's centre by a factor (1.25 in, 0.8 out) and renders.
    void zoom(double factor);
    // Fits the whole board into the view and renders.
    void zoomToFit();

    // The application's menu actions ("undo:", "copy:", "zoomInCanvas:", ...) and
    // whether each is enabled now; unknown actions are enabled, everything is
    // disabled without a document.
    void performMenuAction(const QString& action);
    bool validateMenuAction(const QString& action) const;

    // Copy ('c'), paste ('v') and duplicate ('d'), shared by keys and menus.
    void clipboardCommand(QChar character);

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
    void drawSelection();

    // Snapping guides.
    std::vector<Rect> snapCandidates(const IDSet& excluded, const Rect& moving) const;
    Point snappedDragDelta(const std::vector<std::int64_t>& roots, Point rawDelta);
    void drawGuides(const std::vector<SnapGuide>& guides);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // What a drag-move moves and can snap to, gathered once per gesture.
    struct DragCache {
        std::int64_t revision = -1;
        std::vector<std::int64_t> roots;
        Rect moving = Rect::null();  // the roots' boxes at the start of the drag
        ItemIDSet movingIDs;         // the roots and their descendants
        std::vector<Rect> candidates;
    };

    Point worldPoint(QPointF at) const;
    bool hasGesture() const;
    void pointerPressed(QPointF at, Qt::KeyboardModifiers modifiers, int clickCount);
    void pointerPress(QPointF at, Qt::KeyboardModifiers modifiers, int clickCount);
    void pointerDragged(QPointF at, Qt::KeyboardModifiers modifiers);
    void pointerReleased();
    // Ends the gesture in progress as its release would, before a key or menu
    // command changes the board under it.
    void endGestureBeforeEdit();
    void dragMoveStep(const Interaction::Drag& drag, Point world);
    void marqueeStep(const Interaction::Marquee& marquee, Point world);
    void changeViewport(const Viewport& next);
    // A wheel or pinch zoom step: rendered at once, or previewed until the zoom
    // settles on a board whose pass would not fit a frame.
    void zoomStep(const Viewport& next);
    bool pinchEvent(QNativeGestureEvent* event);
    bool keyDown(const QKeyEvent& event);
    bool performKeyEquivalent(const QKeyEvent& event);
    bool handlesShortcut(const QKeyEvent& event) const;
    bool focusIsInChild() const;
    bool routeEditingEvent(QEvent* event);
    void selectAllItems();
    void setControllerTool(CanvasTool tool);

    QPointF lastPointer_;
    QPointer<BoardDocument> gestureDocument_; // the document the gesture in progress began on
    DragCache dragCache_;
    std::optional<std::vector<Rect>> resizeCandidates_; // of the resize gesture in progress
    CanvasEventRouter eventRouter_{this, [this](QEvent* event) { return routeEditingEvent(event); }};
    // End of pointer, keyboard, tools and handles

    // MARK: Text editing, captions, find and paste
    // Bodies in BoardCanvasView+TextEditing, +Captions, +Find and +Paste.
public:
    // Whether an in-place edit can start on the id: an item of a kind with
    // text (sticky note, text, shape, frame, table cell) that is placed, or a
    // connector with a routed path (its caption).
    bool canEdit(std::int64_t id) const;
    // Commits any open edit, then opens the editor over the item (or over the
    // connector's caption) when it can be edited.
    void beginTextEditing(std::int64_t id);
    // Commits and closes an open edit when the viewport differs from the one
    // it was opened at; true when it did. The places that change the viewport
    // call it (before they render), so a render pass never ends an edit.
    bool commitTextEditingIfViewportChanged();
    // Copies the open editor's state into the shared format state.
    void syncFormatState();

    // Brings the caption label of one connector's layer up to date (render
    // pass); true when what it shows changed.
    bool updateCaptions(ConnectorLayer& layer, std::int64_t id, const std::vector<Point>& path);

    // Shows find results: the matches in view outlined, the current one (when
    // given) marked and, with `reveal`, brought into view; renders.
    void setFind(std::vector<std::int64_t> matches, std::optional<std::int64_t> current,
                 bool reveal = true) override;
    // Centres the id's find target in the view at a zoom that fits it (at most
    // 4); does not render.
    void focus(std::int64_t id);
    std::optional<Rect> findTargetRect(std::int64_t id) const;
    // Outlines the find matches in view (render pass).
    void drawFindHighlights();

    // Pastes a fresh internal copy, else Miro content from the clipboard at
    // the centre of the view, else the internal copy anyway.
    void paste();
    // The clipboard's Miro content when the board can paste it, else none.
    std::optional<QString> miroClipboardHTML() const;
    // Records the clipboard's change count at an internal copy, so that a
    // later paste can tell whether anything was copied anywhere since.
    void noteInternalCopy();
    // Shows why clipboard content was refused before it reached the paste
    // model (too large to read), as the paste model shows a failed paste; set
    // by the board window to the paste model's error.
    std::function<void(const QString& message)> onPasteRefused;

private:
    ItemTextEditor* makeTextEditor(std::int64_t id);
    void attachTextEditor(ItemTextEditor* editor);
    double editorFontSize(const BoardItem& item, const ItemLayout& layout, const ResolvedStyle& style,
                          const std::vector<TextRun>& runs) const;
    void placeTextEditor(ItemTextEditor& editor, const BoardItem& item, const ItemLayout& layout, double fontSize);
    void textDidChange();
    // The editor's text as the document saves it while the edit is open.
    BoardDocument::Draft textDraft(const ItemTextEditor& editor);
    void writeEditedText(const ItemTextEditor& editor);
    void beginCaptionEditing(std::int64_t id);
    void placeCaptionEditor(ItemTextEditor& editor);
    void pasteMiro(MiroPasting& miro, const QString& html);

    // Ends an open edit (written, nothing rendered) while the view is being
    // destroyed, before its child editor goes and could call back into it.
    struct EditorRelease {
        BoardCanvasView* view;
        ~EditorRelease();
    };
    bool isClosing_ = false;
    EditorRelease editorRelease_{this}; // last member: destroyed first
    // End of text editing, captions, find and paste
};

} // namespace zuvo
