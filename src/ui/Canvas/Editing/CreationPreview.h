#pragma once
// The creation tools' side of a rubber band: which item kind a tool makes, which
// tool a typed letter chooses, and the preview drawn while the band is dragged
// (a straight line for the connector tool, the dragged rectangle otherwise).
#include "core/BoardWindow/Canvas/CanvasTool.h"
#include "core/Document/Editing/NewItemKind.h"
#include "core/Model/Style/StyleEnums.h"
#include "ui/Canvas/Scene/CanvasViewMapping.h"
#include "ui/Canvas/Editing/ToolCreation.h"

#include <QPainterPath>
#include <QString>

#include <optional>

namespace zuvo {

// frame, sticky note, text and shape (of the given shape) make items; the
// select and connector tools make none.
std::optional<NewItemKind> creationKind(CanvasTool tool, ShapeKind shape);

// The tool whose letter is exactly the one-character string (already lower-cased
// by the caller), in the tools' order; none for any other string.
std::optional<CanvasTool> toolForShortcut(const QString& characters);

// The preview path in view coordinates: a line from the start to the current
// point for a connector, else the rectangle the two points span.
QPainterPath creationPreviewPath(const ToolCreation& creation, bool connector, const CanvasViewMapping& map);

} // namespace zuvo
