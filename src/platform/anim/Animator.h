#pragma once
// Plays keyframe clips by state name: a state moves, turns, scales, shows or hides and colours the
// animator's entity and the entities below it. It restarts its default state each time its entity
// becomes active, so a panel that is shown again slides in again.
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class Animator : public Behaviour {
    TR_COMPONENT_TYPE(Animator)
public:
    static void describe(TypeBuilder<Animator>& t);

    std::vector<AnimState> states;
    /// Played whenever the entity becomes active; empty: stay still until told.
    std::string defaultState;
    /// Runs on real time, for panels that must move while the game is paused (time scale 0).
    bool unscaledTime = false;

    /// Starts `state` from its beginning (and shows its first pose at once). Unknown: a warning.
    void play(const std::string& state);
    /// Plays the state of that name.
    void SetTrigger(const std::string& name) { play(name); }
    /// "" before anything played.
    const std::string& currentState() const { return current_ ? current_->name : kNone; }
    /// True while a state runs; a state that does not loop stops at its end, holding its last pose.
    bool isPlaying() const { return playing_; }
    /// Seconds into the current state.
    float stateTime() const { return time_; }
    const AnimState* findState(const std::string& name) const;

    void onEnabled() override;
    void onFrame() override;

private:
    void apply();
    static inline const std::string kNone;
    const AnimState* current_ = nullptr;
    std::vector<Ref<Entity>> targets_; // per track of current_, looked up when it starts
    float time_ = 0;
    bool playing_ = false;
};

} // namespace tr
