#pragma once
// The caption of a connector on the canvas: a small label with a white,
// slightly transparent background at the middle of the connector's path,
// drawn in the caption font at 12 points times the zoom with a margin of 4
// points times the zoom; and the sizes of the caption editor that replaces
// the label while the caption is edited.
#include "ui/Canvas/Text/StyledText.h"
#include "ui/Canvas/Text/TextLayer.h"

#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace zuvo {

class ConnectorLayer;

// The caption label inside a connector's layer; a connector layer holds at
// most one, found again on every render pass.
class CaptionLayer final : public TextLayer {
public:
    CaptionLayer();

    // Space above the text inside the label (half the margin below it).
    double textTop = 0;
    // The size of the string as last measured, kept while the string stays.
    std::optional<QSizeF> textSize;

    void drawContent(QPainter& painter) const override;
};

struct ConnectorCaptions {
    ConnectorCaptions() = delete;

    static constexpr double fontPoints = 12;
    // Captions smaller than this on screen (device pixels) cannot be read: they
    // are neither measured nor drawn.
    static constexpr double minimumLegiblePixels = 3;
    static bool isLegible(double zoom, double backingScale)
    {
        return fontPoints * zoom * backingScale >= minimumLegiblePixels;
    }
    static constexpr double marginPoints = 4;
    static constexpr double labelBackgroundAlpha = 0.9;
    static constexpr double editorBackgroundAlpha = 0.95;
    static constexpr double editorMinimumWidth = 80;
    // Inset of the editor's text from its edges (view points, not zoomed).
    static constexpr double editorInsetX = 4;
    static constexpr double editorInsetY = 2;

    // The caption's base font: the canvas font cache's entry without a family
    // or traits, filled on first use with Noto Sans (or the system font at 12
    // points, regular, when Noto Sans is not installed).
    static QFont baseFont();
    // The caption font at 12 × zoom points.
    static QFont font(double zoom);
    // The caption text in black in the caption font at the zoom, centred:
    // at most `shownCharacters` of the text, then an ellipsis (a caption of
    // a million letters would be a label millions of points long, laid out
    // and drawn whole at every zoom).
    static constexpr qsizetype shownCharacters = 1000;
    static StyledText string(const QString& text, double zoom);

    // The label's size for text measuring `textSize`: the text rounded up,
    // plus the margin on each side and half of it above and below.
    static QSizeF labelSize(QSizeF textSize, double zoom);
    // The size the caption text takes on one line per paragraph.
    static QSizeF measure(const StyledText& string);

    // The caption editor's width and its height for laid-out text of
    // `usedHeight` view points.
    static double editorWidth(double zoom);
    static double editorHeight(double usedHeight, double zoom);

    // The connector layer's caption label, or null.
    static CaptionLayer* label(const ConnectorLayer& layer);
    // Shows `text` in the layer's label (made when missing) centred on
    // `point`, in the coordinates of the layer's parent.
    static CaptionLayer& showLabel(ConnectorLayer& layer, const QString& text, QPointF point, double zoom,
                                   double backingScale);
    // Removes the layer's label, when it has one.
    static void removeLabel(ConnectorLayer& layer);
};

} // namespace zuvo
