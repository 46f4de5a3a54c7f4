/*
 * Steps a sprite through a list of colours on a timer. With two or more colours, each frame adds
 * its time to timer; once the delay is reached, the colour at index is applied and index moves on,
 * wrapping at the end of the list.
 */
#include "game/hazards/ChangeColor.h"

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/render/ColorCodec.h"
#include "platform/render/Sprite.h"

namespace tr {

void ChangeColor::describe(TypeBuilder<ChangeColor>& t) {
    t.field("SprR_To_Change", &ChangeColor::SprR_To_Change)
        .field("Color_To_Change", &ChangeColor::Color_To_Change)
        .field("Delta_Time_To_Change", &ChangeColor::Delta_Time_To_Change);
    t.check([](const ChangeColor& c) -> std::string {
        if (!c.SprR_To_Change) return "SprR_To_Change (the sprite to colour) is not set";
        if (c.Color_To_Change.size() >= 2 && c.Delta_Time_To_Change <= 0.f)
            return "Delta_Time_To_Change must be above 0 seconds";
        return {};
    });
}

void ChangeColor::onStart() {
    index = 0;
    timer = 0.f;
}

void ChangeColor::onFrame() { OnUpdate_ChangeColor(); }

void ChangeColor::OnUpdate_ChangeColor() {
    if (Color_To_Change.size() < 2) return;
    timer += deltaTime();
    if (timer < Delta_Time_To_Change) return;
    // Restarts from zero and drops the overshoot: with a delay of 0.5 and frames of 0.2 seconds, a
    // change comes every 0.6 seconds.
    timer = 0.f;
    Sprite* sprite = SprR_To_Change.get();
    if (!sprite) return;
    if (index >= int(Color_To_Change.size())) index = 0;
    sprite->setColor(Color_To_Change[std::size_t(index)]);
    index = (index + 1) % int(Color_To_Change.size());
}

} // namespace tr
