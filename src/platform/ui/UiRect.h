#pragma once
// Where an interface element sits inside its parent's rectangle. Anchors and pivot are fractions of
// the parent (0,0 bottom-left, 1,1 top-right); position and size are reference pixels (1280x720).
// Anchors that coincide pin the element to one point of the parent (a pause button in a corner);
// anchors apart stretch it with the parent, `size` then adding to the stretched size.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/data/Registry.h"

namespace tr {

/// A screen rectangle in pixels: origin top-left, y down.
struct UiBox {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(glm::vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    glm::vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

class UiRect : public Component {
    TR_COMPONENT_TYPE(UiRect)
public:
    static void describe(TypeBuilder<UiRect>& t);

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    /// Offset of the pivot from its anchor point, reference pixels, y up.
    glm::vec2 position{0.f, 0.f};
    glm::vec2 size{100.f, 100.f};

    /// The element's box inside `parent`: `parentScale` turns reference pixels into screen pixels
    /// and `ownScale` (the entity's scale) grows or shrinks the box about its pivot.
    UiBox place(const UiBox& parent, glm::vec2 parentScale, glm::vec2 ownScale) const;
};

} // namespace tr
