#pragma once
// The layer of one visible board item other than a connector. The render pass
// places it (bounds = the item's on-screen box, position of its centre, rotation,
// z order) and hands it the item's Content; the layer turns that into its body
// outline, picture or freehand stroke, its text label, the sticky-note shadow,
// the download progress bar, or a kanban drawing. Local coordinates are y-down
// view points with the origin at the box's top-left corner. Text is laid out
// again only when what it shows changes, and not at all while it would be too
// small to read.
#include "core/Document/Layout/ItemLayout.h"
#include "core/Model/BoardItem.h"
#include "core/Model/Items/ResolvedStyle.h"
#include "core/Model/RichText/TextRun.h"
#include "ui/Canvas/Text/SharedTextRuns.h"
#include "ui/Canvas/Scene/CanvasLayer.h"
#include "ui/Canvas/Layers/ShapeLayer.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace zuvo {

class DownloadProgressLayer;
class LabelTextCache;
class StickyFitCache;
class KanbanContentLayer;
class TextBarsLayer;
class TextLayer;
struct BoundedText;
struct KanbanContent;

class ItemLayer final : public CanvasLayer {
public:
    // A picture still on its way: downloading (with the fraction done, 0…1) or
    // being decoded.
    struct Loading {
        enum class Kind { downloading, decoding };
        Kind kind = Kind::decoding;
        double fraction = 0; // downloading only

        static Loading downloading(double fraction) { return {Kind::downloading, fraction}; }
        static Loading decoding() { return {Kind::decoding, 0}; }
        // Two decodings are equal; two downloads when their fractions are (a NaN
        // fraction equals nothing).
        bool operator==(const Loading& other) const
        {
            return kind == other.kind && (kind == Kind::decoding || fraction == other.fraction);
        }
    };

    // What the item looks like in one render pass.
    struct Content {
        BoardItem item;
        ItemLayout layout;
        ResolvedStyle style;
        QString text;        // plain text; for placeholders the kind, "image" or the picture's name
        SharedTextRuns runs; // styled text; may be empty
        QImage image;        // the decoded picture of an image item; null for none
        bool isPlaceholder = false;
        std::optional<Loading> loading;
    };

    // The inputs of the last text layout. Sizes are in hundredths of a text
    // point, rounded, so that sizes within 1/100 point count as equal.
    struct TextKey {
        SharedTextRuns runs;
        ResolvedStyle style;
        double width = 0;
        double height = 0;
        bool isPlaceholder = false;
        bool operator==(const TextKey&) const = default;
    };

    // Labels whose largest possible text would be smaller than this on screen
    // (in device pixels) are hidden and not laid out.
    static constexpr double minimumLegiblePixels = 3;
    // Costly text (textIsCostly) smaller than this on screen shows as the
    // bars of its lines (TextBars), not laid out until a zoom makes it
    // this large.
    static constexpr double costlyTextLegiblePixels = 6;
    // How far below its box a text item's text is laid out and shown, in
    // text points: the text beyond costs nothing however long it is.
    static constexpr double textOverflowPoints = 10000;

    // The fade shown when a picture arrives after a loading pass.
    static constexpr double imageArrivedDuration = 0.25; // seconds
    // The layer's opacity `seconds` into that fade: from nothing to whole,
    // evenly.
    static double imageArrivedOpacity(double seconds);

    ItemLayer();
    ~ItemLayer() override;
    // Its body's box while small, where nothing else of it shows.
    std::optional<FlatPaint> flatPaint() const override { return flatPaintOfGroup(); }

    std::shared_ptr<ShapeLayer> shape;                  // first child: outline or freehand stroke
    std::shared_ptr<TextLayer> label;                   // second child: anchored at its top-left
    std::shared_ptr<DownloadProgressLayer> progressBar; // only while a download is shown
    std::shared_ptr<KanbanContentLayer> kanbanLayer;    // made on the first kanban update, then kept
    std::shared_ptr<TextBarsLayer> textBars;            // made when costly text first shows as bars, then kept
    bool wasLoading = false;
    std::optional<TextKey> textKey;
    double textHeight = 0; // of the laid-out text, in text points
    double textPoints = 0; // font size of the last text layout

    // The content of the latest render pass.
    Content content;
    // The canvas's fitted sticky-note sizes; the layer fits on its own without.
    StickyFitCache* stickyFits = nullptr;
    // The canvas's note texts laid out ahead; the layer lays its own out without.
    const LabelTextCache* labelTexts = nullptr;

    // What the canvas's render pass last handed this layer, so that a pass in
    // which nothing but the position changed does no more than move it.
    struct RenderedInputs {
        std::int64_t revision = -1; // the document revision `content` was taken from
        bool textHidden = false;    // the text was left out (edited in place)
        bool countsAsMissing = false;
        double width = -1;
        double height = -1;
        double zoom = -1;
        double backingScale = -1;
        double cropShare = 1; // of a picture: what its crop shows of it along its narrower side
    };
    RenderedInputs rendered;

    // How many "image arrived" fades this layer has started; the canvas
    // animates them on a shown view.
    int imageArrivedFades = 0;

    // How a layer built at one zoom is shown: `shown` times the size it was
    // built at. The level of detail and the text's legibility are chosen for
    // it (the text is also checked as painted, so that a zoom out hides it
    // without a layout), and lines' least widths and dashes stay fixed on
    // screen.
    struct BoardScale {
        double shown = 1;
    };

    // Shows the layer `shown` times the size it was built at, about its
    // centre, turned by `rotation`, in a parent that itself scales by
    // shown / `scale` (the layer scales by `scale`); its shadow falls as far
    // on screen. True when its label was shown or hidden by it.
    bool setShownScale(double shown, double scale, const QTransform& rotation);
    // The same for a layer whose place stays: only what is sized on screen
    // follows (lines' least widths and dashes, whether its label shows).
    bool setShown(double shown);
    // Whether the layer built for one shown scale looks as built for
    // `shown`: its body's level of detail stays, and its label stays laid out
    // or too small to read.
    bool keepsItsLookAt(double shown) const;

    // `width` and `height` are the layer's size in points (on screen without
    // `board`). A body under ShapeLayer::smallShapePixels device pixels at
    // `backingScale` is drawn as its box.
    void updateBody(const Content& content, double width, double height, double zoom, double backingScale = 1,
                    std::optional<BoardScale> board = std::nullopt);
    void layoutLabel(const Content& content, double width, double height, double zoom, double backingScale,
                     std::optional<BoardScale> board = std::nullopt);
    // A sticky note's fitted text size, measured apart from the layout: whether
    // `layoutLabel` at this size would measure it afresh (the canvas's fits
    // lack it); the measure itself, which reads nothing but the content and
    // may run on any thread; and keeping it in the canvas's fits.
    bool needsStickyFit(const Content& content, double width, double height, double zoom, double backingScale,
                        std::optional<BoardScale> board = std::nullopt) const;
    static double measureStickyFit(const Content& content);
    void storeStickyFit(const Content& content, double fontSize);

    // Whether the label is hidden as too small to read (or shown as bars),
    // to be laid out once a zoom makes it legible.
    bool waitsToBeLegible() const;
    // Whether the label's text shows as the bars of its lines.
    bool showsTextBars() const { return barred_; }
    // Whether the content's text costs a label much to lay out: many style
    // runs (each shaped and drawn on its own) or many characters.
    static bool textIsCostly(const Content& content);
    // What a sticky note's label lays its text out from at every zoom that
    // shows it (the box in text points does not change with the zoom).
    struct NoteText {
        TextKey key;
        double width = 0;       // of the lines, in text points
        double heightLimit = 0; // down to which they are laid out
    };
    static std::optional<NoteText> noteText(const Content& content);
    // The content's text laid out at `points` as its label lays it out
    // (a note's or a shape's, not a frame's title); pure, for any thread.
    static BoundedText layOutText(const Content& content, double points, double textWidth, double heightLimit);
    void updateLoading(const Content& content, double width, double height);
    void showKanban(const KanbanContent& widget, double width, double height, double backingScale);

    // Outline paths and freehand strokes built by all item layers so far; a
    // pass that keeps every box size builds none.
    static std::uint64_t pathBuildCount();

private:
    // What the current body path was built from.
    struct PathKey {
        enum class Kind { outline, stroke, box } kind = Kind::outline;
        ShapeKind shape = ShapeKind::rectangle;
        double width = 0;
        double height = 0;
        double radius = 0;               // outline
        std::vector<Point> strokePoints; // stroke, in the stroke's own space
        double strokeWidth = 0;          // stroke
        double zoom = 0;                 // outline: view points per world unit
        bool operator==(const PathKey&) const = default;
    };

    // The size (text points) the item's text is drawn at: a sticky note's fitted size.
    double fontPoints(const Content& content, bool isFrame) const;
    // Whether the text is a sticky note's, fitted to it.
    static bool fitsSticker(const Content& content, bool isFrame);
    // The scale from text points to the layer's points where the label may
    // show at its largest size; none where it is hidden whatever its size.
    // Where the label is too small to read, `legibleFrom` receives the
    // board scale from which it would be.
    static std::optional<double> labelScale(const Content& content, double width, double height, double zoom,
                                            double backingScale, const std::optional<BoardScale>& board,
                                            double* legibleFrom = nullptr);
    // Whether a frame's title laid out for one shown scale has the same scale
    // in the layer at `shown` (always for other items).
    bool titleKeepsItsScaleAt(double shown) const;
    static TextKey textKeyOf(const Content& content, double textWidth, double boxHeight);
    // Lays the text out for `key` at `points`, or takes it as laid out ahead.
    void updateText(const Content& content, bool isFrame, TextKey key, double textWidth, double points,
                    double heightLimit);
    // The text laid out ahead for exactly these inputs, if any.
    const BoundedText* textLaidOutAhead(const Content& content, const TextKey& key, double textWidth, double points,
                                        double heightLimit) const;
    // Shows the content's text as bars in place of the label, in a box
    // `width` points wide down to `heightLimit` at `points`; the height
    // they take, in text points.
    double showTextBars(const Content& content, double width, double points, double heightLimit);
    // Puts the bars where the label would lie, as it would.
    void placeTextBars(const QRectF& bounds, const QPointF& position, double scale);
    void hideTextBars();
    // A style's colour, each component clamped to 0…1 (one not finite is 0).
    static QColor colorOf(const RGBA& color);
    // The largest font size (text points) the item's text can be drawn at.
    static double largestFontSize(const Content& content, bool isFrame);
    void setBodyPath(PathKey key);
    void clearBodyPath();

    std::optional<PathKey> pathKey_;
    // The shown scale from which a label too small to read becomes legible
    // (infinite for a label laid out, or hidden for good).
    double legibleFrom_ = std::numeric_limits<double>::infinity();
    // The shown scale from which a label laid out is large enough to read
    // (0: its layout says).
    double labelShownFrom_ = 0;
    bool barred_ = false;       // the label's text shows as bars (textBars)
    double frameWidth_ = 0;     // of a frame's layer at its last label layout; 0 for other items
    double titleShown_ = 1;     // the shown scale of that layout
    bool builtAsBox_ = false;   // the body is its box: a small filled shape
    double boxUntil_ = 0;       // the shown scale from which it is not
    QPointF builtShadowOffset_; // the shadow's offset at the size built
    double ownScale_ = 1;       // the scale within the parent (setShownScale)
};

} // namespace zuvo
