#pragma once
// The widget that shows one open board and lets the user edit it in place.
// It composes one part per concern behind a private implementation: the
// renderer (the retained layer tree and the board cache), the pointer
// gestures, the keyboard and the in-place text editing. It redraws from the
// document's change signals; painting only paints what the renderer holds.
#include "core/BoardWindow/Canvas/CanvasStats.h"
#include "core/BoardWindow/Canvas/CanvasViewLink.h"
#include "core/Document/Layout/Viewport.h"
#include "core/Model/Files/AssetStore.h"
#include "core/Model/Geometry/Rect.h"
#include "ui/Canvas/CanvasInteraction.h"
#include "ui/Canvas/CanvasMenuActions.h"
#include "ui/Canvas/Scene/CanvasViewMapping.h"

#include <QMargins>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace zuvo {

class BoardCanvasViewPrivate;
class CanvasController;
class CanvasKeyboard;
class CanvasPointerGestures;
class CanvasRenderer;
class CanvasTextEditing;
class ItemTextEditor;
class MiroPasting;
class TextFormatState;

class BoardCanvasView final : public QWidget, public CanvasViewLink {
    Q_OBJECT

public:
    using Stats = CanvasStats;
    using Interaction = CanvasInteraction;
    // Image resource id to download progress, 0…1.
    using ImageProgress = std::map<QString, double>;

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

    static constexpr double fitPadding = 48;
    // The backing scale used while the view is in no window.
    static constexpr double detachedBackingScale = 2;

    explicit BoardCanvasView(QWidget* parent = nullptr);
    ~BoardCanvasView() override;

    // The parts, for the board window's tools and for tests.
    CanvasRenderer& renderer() const;
    CanvasPointerGestures& gestures() const;
    CanvasKeyboard& keyboard() const;
    CanvasTextEditing& textEditing() const;

    // Shows a document with the bundle's image files: fresh caches and layers, a
    // fit on the next chance, then a render pass.
    void load(BoardDocument* document, AssetStore assets);
    // The render pass; nothing without a document.
    void render() override;
    using QWidget::render; // painting the widget into a device
    // Fits the board into the view once `needsFit` is set and the view has a
    // size: into the part of the view that `fitInsets` leave free.
    void fitIfNeeded();
    // The edges of the view that floating bars cover, which a fit keeps the
    // board out of (none at first).
    QMargins fitInsets() const;
    void setFitInsets(const QMargins& insets);
    // Takes a new asset index; unreadable images are tried again and the view
    // renders, unless the index is unchanged.
    void setAssets(const AssetStore& assets);
    // Takes new download progress and renders, unless it is unchanged.
    void setImageProgress(const ImageProgress& progress);
    // Shows or hides the canvas with the board window's mode; hiding gives up
    // the keyboard, showing renders and takes it.
    void setActive(bool active);

    BoardDocument* document() const;
    const AssetStore& assets() const;
    const ImageProgress& imageProgress() const;
    const Stats& stats() const;
    const Viewport& viewport() const;
    // Sets the viewport without rendering (navigation renders itself).
    void setViewport(const Viewport& viewport);
    bool needsFit() const;
    void setNeedsFit(bool needsFit);
    CanvasViewMapping mapping() const;
    double backingScale() const;
    const FindState& find() const;

    // The drag preview: ids drawn moved by `delta` (the dragged roots and their
    // descendants) until the gesture ends.
    const std::unordered_set<std::int64_t>& dragIDs() const;
    Point dragDelta() const;
    void setDragPreview(std::unordered_set<std::int64_t> ids, Point delta);

    // Links, set by the host.
    std::function<void(const Stats&)> onStatsChange;
    // Shows why clipboard content was refused before it reached the paste
    // model (too large to read); set by the board window to the paste model's error.
    std::function<void(const QString& message)> onPasteRefused;
    PasteState& pasteState() const;
    TextFormatState* formatState() const;
    void setFormatState(TextFormatState* state);
    CanvasController* controller() const;
    void setController(CanvasController* controller);

    // CanvasViewLink
    QObject* linkObject() override { return this; }
    BoardDocument* shownDocument() const override { return document(); }
    void endTextEditing(bool commit) override;
    CanvasTool currentTool() const override;
    void refreshCursor() override;
    void takeKeyboardFocus() override;
    // Shows find results: the matches in view outlined, the current one (when
    // given) marked and, with `reveal`, brought into view; renders.
    void setFind(std::vector<std::int64_t> matches, std::optional<std::int64_t> current, bool reveal = true) override;

    // Zooms about the view's centre by a factor (1.25 in, 0.8 out) and renders.
    void zoom(double factor);
    // Fits the whole board into the view and renders; on a large board the
    // fit is previewed first, like a zoom step.
    void zoomToFit();
    // The application's menu commands and whether each is enabled now; cut,
    // which is not the canvas's own, is left enabled; everything is disabled
    // without a document.
    void performMenuAction(MenuCommand command);
    bool validateMenuAction(MenuCommand command) const;
    // Copy ('c'), paste ('v') and duplicate ('d'), shared by keys and menus.
    void clipboardCommand(QChar character);

    // In-place text editing (see CanvasTextEditing).
    ItemTextEditor* textEditor() const;
    bool canEdit(std::int64_t id) const;
    void beginTextEditing(std::int64_t id);
    bool commitTextEditingIfViewportChanged();

    // Centres the id's find target in the view at a zoom that fits it (at most
    // 4); does not render.
    void focus(std::int64_t id);
    std::optional<Rect> findTargetRect(std::int64_t id) const;

    // Pastes a fresh internal copy, else Miro content from the clipboard at
    // the centre of the view, else the internal copy anyway.
    void paste();
    // The clipboard's Miro content when the board can paste it, else none.
    std::optional<QString> miroClipboardHTML() const;
    // Records the clipboard's change count at an internal copy, so that a
    // later paste can tell whether anything was copied anywhere since.
    void noteInternalCopy();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class BoardCanvasViewPrivate;
    // Saving at once when the window closes or the application quits.
    void registerSaveObservers();
    void saveDocument();
    // The viewport that fits the board into the part `fitInsets` leave free.
    Viewport fittedViewport() const;
    void pasteMiro(MiroPasting& miro, const QString& html);

    std::unique_ptr<BoardCanvasViewPrivate> d;
};

} // namespace zuvo
