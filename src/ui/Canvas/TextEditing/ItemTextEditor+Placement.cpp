// Laying the editor over its item: the overlay's geometry in the canvas, the
// turned box that clips the text, and the text's inset, wrap width and scale.
#include "ui/Canvas/TextEditing/ItemTextEditor.h"

#include "core/Model/Geometry/IntegerGeometry.h"

#include <QAbstractTextDocumentLayout>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QPolygonF>
#include <QRegion>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

bool isFinite(const TextEditorPlacement& p)
{
    return std::isfinite(p.center.x) && std::isfinite(p.center.y) && std::isfinite(p.size.width)
           && std::isfinite(p.size.height) && std::isfinite(p.rotation) && std::isfinite(p.inset)
           && std::isfinite(p.margins.left) && std::isfinite(p.margins.top) && std::isfinite(p.margins.right)
           && std::isfinite(p.margins.bottom);
}

// The caret may stand just right of the last character of a full line.
constexpr double caretAllowance = 2;

// Overlays far larger than the canvas are cut to this, so that pixel
// rectangles stay within integer range.
constexpr double farOut = 1e6;

} // namespace

void ItemTextEditor::place(const TextEditorPlacement& placement, VerticalAlignment vertical)
{
    if (!isFinite(placement))
        return;
    TextEditorPlacement p = placement;
    p.size.width = std::max(0.0, p.size.width);
    p.size.height = std::max(0.0, p.size.height);
    p.inset = std::max(0.0, p.inset);
    placement_ = p;
    vertical_ = vertical;
    placeText();
}

void ItemTextEditor::applyFontSize(double fontSize)
{
    if (!std::isfinite(fontSize) || fontSize <= 0)
        return;
    fontScale_ = fontSize / documentFontSize_;
    placeText();
}

double ItemTextEditor::usedTextHeight() const
{
    return text_->document()->documentLayout()->documentSize().height() * fontScale_;
}

void ItemTextEditor::placeText()
{
    if (!placement_)
        return;
    const TextEditorPlacement& p = *placement_;
    const double width = p.size.width;
    const double height = p.size.height;

    // The box, turned about its centre, in canvas coordinates; the scene uses
    // the canvas's coordinates, and the overlay shows the part that covers it.
    QTransform box;
    box.translate(p.center.x, p.center.y);
    box.rotate(p.rotation);
    box.translate(-width / 2, -height / 2);
    frame_->setTransform(box);
    frame_->setRect(-caretAllowance, 0, width + 2 * caretAllowance, height);

    const double left = p.inset + std::max(0.0, p.margins.left);
    const double top = p.inset + std::max(0.0, p.margins.top);
    const double right = p.inset + std::max(0.0, p.margins.right);
    const double bottom = p.inset + std::max(0.0, p.margins.bottom);
    containerWidth_ = std::max(1.0, width - left - right);
    text_->setTransform(QTransform::fromScale(fontScale_, fontScale_));
    text_->setTextWidth(containerWidth_ / fontScale_);
    const double offset = p.alignsVertically ? verticalTextOffset(vertical_, height - top - bottom - usedTextHeight())
                                             : 0;
    containerInset_ = QSizeF(left, top + offset);
    text_->setPos(containerInset_.width(), containerInset_.height());

    const QPolygonF outline = box.map(QPolygonF(QRectF(-caretAllowance, 0, width + 2 * caretAllowance, height)));
    const QRectF limit = parentWidget() ? QRectF(parentWidget()->rect())
                                        : QRectF(-farOut, -farOut, 2 * farOut, 2 * farOut);
    QRect area = clampedAlignedRect(outline.boundingRect().intersected(limit));
    if (area.isEmpty())
        area = QRect(clampedAlignedRect(limit).topLeft(), QSize(1, 1));
    setGeometry(area);
    setSceneRect(QRectF(area));

    // Turned, the box covers only part of the overlay: the rest lets the
    // pointer through to the canvas.
    if (std::fmod(p.rotation, 90.0) != 0)
        setMask(QRegion(outline.translated(-area.topLeft()).toPolygon()));
    else
        clearMask();
}

} // namespace zuvo
