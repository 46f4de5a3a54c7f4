#pragma once
// The game's code attaches to entities as behaviours. The engine calls them in a fixed order each
// frame (see Engine::frame): physics steps, frame step, routines, late step.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Routine.h"

namespace tr {

struct Collision;
class Collider;
class Joint;
struct Time;

class Behaviour : public Component {
public:
    // Lifecycle hooks. All optional.
    /// When created: for a loaded scene, after every entity of it exists and before any start.
    virtual void onCreated() {}
    /// Once, before the first physics or frame step.
    virtual void onStart() {}
    virtual void onPhysicsStep() {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    virtual void onEnabled() {}
    virtual void onDisabled() {}
    virtual void onDestroyed() {}

    // Physics events, delivered after the step that produced them.
    virtual void onContactEnter(const Collision&) {}
    /// Every step while touching. A behaviour that does not override this is never asked again
    /// (the engine then skips working out the contact for it); an override should not call it.
    virtual void onContactStay(const Collision&) { hearsStays_ = false; }
    virtual void onContactExit(const Collision&) {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onJointBreak(Joint&) {}

    // The pointer (mouse or touch) on one of this entity's colliders, in world coordinates.
    virtual void onPointerDown() {}
    /// Called every frame while the pointer that went down on this entity moves.
    virtual void onPointerDrag() {}
    virtual void onPointerUp() {}

    /// Where it is in its life (see Lifecycle).
    Lifecycle::State lifeState() const { return state_; }
    /// Its start has run (it may be disabled since).
    bool started() const {
        return state_ == Lifecycle::State::Running || state_ == Lifecycle::State::Disabled;
    }
    /// False once the engine found that this behaviour ignores contact stays.
    bool hearsContactStays() const { return hearsStays_; }

    /// Runs `r` as a routine owned by this behaviour, up to its first wait.
    RoutineId startRoutine(Routine r);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Shortcuts for game code.
    Engine& engineRef() const;
    double time() const;
    float deltaTime() const;

private:
    friend class Lifecycle;
    void enabledChanged() override;
    Lifecycle::State state_ = Lifecycle::State::Attached;
    bool queued_ = false;
    bool hearsStays_ = true;
    std::size_t order_ = 0;
};

} // namespace tr
