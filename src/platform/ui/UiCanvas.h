#pragma once
// The root of an interface panel set, drawn in screen space over the world. Panels are laid out
// for a 1280x720 screen and scaled by min(w/1280, h/720), so they keep their place and proportions
// on any window or phone.
#include "platform/core/Component.h"
#include "platform/data/Registry.h"

namespace tr {

class UiCanvas : public Component {
    TR_COMPONENT_TYPE(UiCanvas)
public:
    static void describe(TypeBuilder<UiCanvas>& t);

    static constexpr float kReferenceWidth = 1280.f;
    static constexpr float kReferenceHeight = 720.f;
    /// Reference pixels to screen pixels for a screen of this size.
    static float scaleFor(float width, float height);

    /// Canvases with a higher order draw on top (and get the pointer first).
    int sortingOrder = 0;
};

} // namespace tr
