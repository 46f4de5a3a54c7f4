#pragma once
// A filled (optionally rounded and outlined) rectangle filling its element: panel backgrounds and
// button faces.
#include "platform/core/Component.h"
#include "platform/data/Registry.h"
#include "platform/render/ColorCodec.h"

namespace tr {

class UiImage : public Component {
    TR_COMPONENT_TYPE(UiImage)
public:
    static void describe(TypeBuilder<UiImage>& t);

    Color color = colors::white;
    /// Corner radius in reference pixels.
    float corner = 0.f;
    Color outlineColor = colors::transparent;
    /// Reference pixels, inside the edge.
    float outlineWidth = 0.f;
    /// Takes the pointer, so a touch on a panel does not reach the world behind it.
    bool raycastTarget = true;

    void setColor(Color c) { color = c; }
};

} // namespace tr
