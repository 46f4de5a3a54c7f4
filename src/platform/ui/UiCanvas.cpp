/*
 * Registers the canvas's scene field and computes its uniform scale.
 */
#include "platform/ui/UiCanvas.h"

#include <algorithm>

namespace tr {

void UiCanvas::describe(TypeBuilder<UiCanvas>& t) { t.field("sortingOrder", &UiCanvas::sortingOrder); }

float UiCanvas::scaleFor(float width, float height) {
    // The smaller ratio wins, so nothing overflows: 1600x720 gives min(1.25, 1) = 1.
    return std::max(0.f, std::min(width / kReferenceWidth, height / kReferenceHeight));
}

} // namespace tr
