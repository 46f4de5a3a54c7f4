/*
 * Registers the rectangle's fields and works out an element's screen box from its parent's.
 */
#include "platform/ui/UiRect.h"

namespace tr {

void UiRect::describe(TypeBuilder<UiRect>& t) {
    t.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("position", &UiRect::position)
        .field("size", &UiRect::size);
}

UiBox UiRect::place(const UiBox& parent, glm::vec2 parentScale, glm::vec2 ownScale) const {
    // Laid out with y up from the parent's bottom-left corner, then turned into screen pixels.
    const glm::vec2 psize{parent.w, parent.h};
    const glm::vec2 lo = anchorMin * psize;
    const glm::vec2 hi = anchorMax * psize;
    const glm::vec2 laidOut = (hi - lo) + size * parentScale;
    // Example with scales of 1 in a 1280x720 parent: anchors and pivot (1, 1), position (-20, -20)
    // and size 100 put the pivot at (1260, 700), min at (1160, 600) and the returned top-left at
    // (1160, 20).
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + position * parentScale;
    const glm::vec2 drawn = laidOut * ownScale;
    const glm::vec2 min = pivotAt - pivot * drawn;
    const float parentBottom = parent.y + parent.h;
    return {parent.x + min.x, parentBottom - (min.y + drawn.y), drawn.x, drawn.y};
}

} // namespace tr
