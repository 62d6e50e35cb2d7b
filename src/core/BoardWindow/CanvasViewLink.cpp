/*
 * Defines the link's destructor out of line, with the default body.
 */
#include "core/BoardWindow/CanvasViewLink.h"

namespace zuvo {

CanvasViewLink::~CanvasViewLink() = default;

} // namespace zuvo
