/*
 * Draws each element that UiLayout visits, in that order, so later elements cover earlier ones.
 * Within one element the image comes first and the label goes on top.
 */
#include "platform/ui/UiPainter.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Canvas.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiText.h"

namespace tr {

void UiPainter::draw(Engine& engine, Canvas& canvas, TextRenderer& text) {
    const glm::vec2 screen{float(canvas.width()), float(canvas.height())};
    UiLayout::visit(engine, screen, [&](const UiElement& el) {
        const UiBox& b = el.box;
        // Written as a negation so that a NaN size is skipped as well as an empty or negative one.
        if (!(b.w > 0.f && b.h > 0.f)) return;
        // Corners, outlines and text need a single factor; an element scaled 1 by 2 uses 1, so
        // they do not outgrow its narrower side.
        const float k = std::min(el.scale.x, el.scale.y);
        if (auto* img = el.entity->get<UiImage>(); img && img->enabled()) {
            Color c = img->color;
            if (auto* btn = el.entity->get<Button>(); btn && btn->enabled()) c = multiply(c, btn->tint());
            c.a *= el.groupAlpha;
            const ShapeStyle style{c, img->outlineColor.withAlpha(img->outlineColor.a * el.groupAlpha),
                                   img->outlineWidth * k};
            canvas.roundedRect(b.centre(), {b.w * 0.5f, b.h * 0.5f}, img->corner * k, 0.f, style);
        }
        if (auto* label = el.entity->get<UiText>(); label && label->enabled() && !label->text.empty()) {
            TextStyle style = label->style(k);
            // A label shrunk until its size rounds to 0 is skipped.
            if (style.pixelSize < 1) return;
            style.color.a *= el.groupAlpha;
            text.draw(label->text, SDL_FRect{b.x, b.y, b.w, b.h}, style);
        }
    });
}

} // namespace tr
