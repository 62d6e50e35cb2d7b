/*
 * Supplies empty bodies for views that show no find results or cannot pan.
 */
#include "core/BoardWindow/Canvas/CanvasViewLink.h"

namespace zuvo {

CanvasViewLink::~CanvasViewLink() = default;

void CanvasViewLink::setFind(std::vector<std::int64_t>, std::optional<std::int64_t>, bool) {}

void CanvasViewLink::focus(std::int64_t) {}

} // namespace zuvo
