#pragma once
// A colour cycler: steps a sprite through a list of colours, one every few seconds, round and
// round (a warning lamp). With fewer than two colours it leaves the sprite alone.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"
#include "platform/render/Color.h"

namespace tr {

class Sprite;

class ChangeColor : public Behaviour {
    TR_COMPONENT_TYPE(ChangeColor)
public:
    static void describe(TypeBuilder<ChangeColor>& t);

    Ref<Sprite> SprR_To_Change;
    std::vector<Color> Color_To_Change;
    float Delta_Time_To_Change = 0.5f;
    int index = 0;
    float timer = 0.f;

    void onStart() override;
    void onFrame() override;
    void OnUpdate_ChangeColor();
};

} // namespace tr
