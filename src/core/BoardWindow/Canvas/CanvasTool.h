#pragma once
// The board window's canvas tools: what a press and drag on the canvas does.
// The tool rail lists them in declaration order with their titles and symbols;
// each has a one-letter shortcut on the canvas.
#include <QChar>
#include <QString>

#include <array>
#include <optional>

namespace zuvo {

enum class CanvasTool { select, frame, sticker, text, shape, connector };

// Every tool in declaration order (the tool rail's order).
const std::array<CanvasTool, 6>& allCanvasTools();

// "Select", "Frame", "Sticky note", "Text", "Shape", "Connector".
QString canvasToolTitle(CanvasTool tool);
// The symbol name shown in the tool rail ("pointer", "frame", ...).
QString canvasToolSymbol(CanvasTool tool);
// The lower-case shortcut letter: v, f, n, t, s, l.
QChar canvasToolKey(CanvasTool tool);
// The tool whose shortcut is `key` (lower case only), if any.
std::optional<CanvasTool> canvasToolForKey(QChar key);

} // namespace zuvo
