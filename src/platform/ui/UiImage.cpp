/*
 * Ties field names in scene data to the image's members; a member not listed here cannot be set
 * from a scene.
 */
#include "platform/ui/UiImage.h"

namespace tr {

void UiImage::describe(TypeBuilder<UiImage>& t) {
    t.field("color", &UiImage::color)
        .field("corner", &UiImage::corner)
        .field("outlineColor", &UiImage::outlineColor)
        .field("outlineWidth", &UiImage::outlineWidth)
        .field("raycastTarget", &UiImage::raycastTarget);
}

} // namespace tr
