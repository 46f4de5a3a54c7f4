#pragma once
// Distance fader for a noisy hazard: full volume near the rider, silent from 45 units on, linear
// between; or, in on/off mode, its own sound simply on nearer than 45 units and off beyond.
#include <vector>

#include "platform/audio/SoundSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class Change_SoundVolume_Enemy_Player : public Behaviour {
    TR_COMPONENT_TYPE(Change_SoundVolume_Enemy_Player)
public:
    static void describe(TypeBuilder<Change_SoundVolume_Enemy_Player>& t);

    Ref<Entity> PlayerPos;
    /// Empty: the sound source on the fader's own entity.
    std::vector<Ref<SoundSource>> Au_Sources;
    bool isTurn_OFF_only = false;
    static constexpr float MaxDistance = 45.f;
    static constexpr float MinDistance = 8.f;
    float Distance_To_Player = 0.f;

    void onStart() override;
    void onFrame() override;

    void OnUpdate_ChangeVolume();
    void ChangeVolume(float _volume);
    void TurnOn_Off_volume_Only(float _volume);
    /// The level at a distance: 1 at MinDistance, 0 at MaxDistance, linear and unclamped.
    static float levelAt(float distance);
};

} // namespace tr
