/*
 * Sets the volume of a hazard's sound from its distance to the rider, measured anew each frame.
 * levelAt turns the distance into a level, which goes either to ChangeVolume for a smooth fade or
 * to TurnOn_Off_volume_Only for a plain switch.
 */
#include "game/hazards/Change_SoundVolume_Enemy_Player.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/hazards/HazardLists.h"
#include "platform/core/Engine.h"

namespace tr {

void Change_SoundVolume_Enemy_Player::describe(TypeBuilder<Change_SoundVolume_Enemy_Player>& t) {
    t.field("Au_Sources", &Change_SoundVolume_Enemy_Player::Au_Sources)
        .field("isTurn_OFF_only", &Change_SoundVolume_Enemy_Player::isTurn_OFF_only);
    t.check([](const Change_SoundVolume_Enemy_Player& f) {
        return hazards::noEmptyEntry("Au_Sources", f.Au_Sources);
    });
}

// At 26.5 units the level is 18.5 / 37 = 0.5. Closer than 8 it rises above 1 and beyond 45 it
// drops below 0, so ChangeVolume has to clamp it, while the on/off mode needs only its sign.
float Change_SoundVolume_Enemy_Player::levelAt(float distance) {
    return (MaxDistance - distance) / (MaxDistance - MinDistance);
}

void Change_SoundVolume_Enemy_Player::onStart() { PlayerPos = engineRef().findWithTag("Player"); }

void Change_SoundVolume_Enemy_Player::onFrame() { OnUpdate_ChangeVolume(); }

void Change_SoundVolume_Enemy_Player::OnUpdate_ChangeVolume() {
    // Looked up again whenever the reference is empty, so a rider who appears later is picked up.
    if (!PlayerPos) PlayerPos = engineRef().findWithTag("Player");
    const Entity* player = PlayerPos.get();
    // No rider this frame (between a loss and a revive): the sound stays as it was.
    if (!player) return;
    Distance_To_Player = glm::distance(entity()->position(), player->position());
    const float v = levelAt(Distance_To_Player);
    if (isTurn_OFF_only)
        TurnOn_Off_volume_Only(v);
    else
        ChangeVolume(v);
}

void Change_SoundVolume_Enemy_Player::ChangeVolume(float _volume) {
    const float v = std::clamp(_volume, 0.f, 1.f);
    if (Au_Sources.empty()) {
        if (SoundSource* own = entity()->get<SoundSource>()) own->setVolume(v);
        return;
    }
    for (std::size_t i = 0; i < Au_Sources.size(); ++i) {
        if (SoundSource* s = Au_Sources[i].get())
            s->setVolume(v);
        else
            hazards::warnGone(*this, "Au_Sources", i);
    }
}

// Works on the entity's own source alone and ignores Au_Sources. At exactly 45 units the level is
// 0, which counts as off. The volume is compared first, so it is set only when it has to change.
void Change_SoundVolume_Enemy_Player::TurnOn_Off_volume_Only(float _volume) {
    SoundSource* own = entity()->get<SoundSource>();
    if (!own) return;
    if (_volume > 0.f) {
        if (own->volume != 1.f) own->setVolume(1.f);
    } else if (own->volume != 0.f) {
        own->setVolume(0.f);
    }
}

} // namespace tr
