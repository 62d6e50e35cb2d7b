#pragma once
// Paints layers that are small on screen from their FlatPaint records alone,
// as LayerPainter would paint the layers: each record's tests are made with
// the painter's transforms the layers would set, and its box is filled in
// the same whole device pixels. Runs of such boxes are filled with the
// painter at the device's own coordinates, set once for the run.
#include "ui/Canvas/Scene/FlatPaint.h"

#include <QTransform>

class QPainter;

namespace zuvo {

class FlatPainter {
public:
    // `painter` at the transform of the traced layers' parent, which it is
    // left at by `resume` and the end.
    explicit FlatPainter(QPainter& painter);
    ~FlatPainter();
    FlatPainter(const FlatPainter&) = delete;
    FlatPainter& operator=(const FlatPainter&) = delete;

    // Paints the record where its layer paints no more than it at this
    // size; false, having painted nothing, where the layer is to be painted.
    bool paint(const FlatPaint& flat);
    // The painter back at the parent's transform, for a layer painted.
    void resume();

private:
    QPainter& painter_;
    const QTransform parent_;
    bool atDevice_ = false;
};

} // namespace zuvo
