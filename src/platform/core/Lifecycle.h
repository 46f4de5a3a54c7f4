#pragma once
// Where every behaviour is in its life, and the one place that moves it on. Entities and the
// engine only report what happened (a behaviour was attached, a tree became active, an enabled
// flag or an active state changed, a behaviour is being destroyed); the hooks a behaviour sees
// (onCreated, onEnabled, onStart, onDisabled, onDestroyed) are called from here, in one order.
//
//   state     what it means                                  live = enabled, entity active, alive
//   Attached  on an entity, "when created" not yet called    (its entity has not been active yet)
//   Created   created, not live, never started
//   Enabled   created and live, waiting in the start queue
//   Running   started and live: gets its steps
//   Disabled  started, not live
//   Destroyed destroyed; kept until the end of the frame
//
//   from      event                    hooks                         to
//   Attached  tree becomes active      onCreated, then if live:      Created, or Enabled (queued)
//                                      onEnabled
//   Created   becomes live             onEnabled                     Enabled (queued)
//   Enabled   stops being live         onDisabled                    Created
//   Enabled   start pass               onStart                       Running
//   Running   stops being live         onDisabled                    Disabled
//   Disabled  becomes live             onEnabled                     Running
//   any       destroyed                onDisabled if Enabled or      Destroyed
//                                      Running, onDestroyed unless
//                                      Attached
//
// Deactivating an entity (or destroying it) also ends the routines its behaviours own; disabling
// a behaviour does not. Behaviours are called in creation order; one that becomes Enabled during a
// stage starts before the next stage that would call it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tr {

class Behaviour;
class Entity;
class RoutineScheduler;

class Lifecycle {
public:
    enum class State : std::uint8_t { Attached, Created, Enabled, Running, Disabled, Destroyed };

    explicit Lifecycle(RoutineScheduler& routines) : routines_(routines) {}
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    // What entities and the engine report ----------------------------------------------------
    /// A behaviour was added to an entity of this engine: it takes the next place in the order.
    void attached(Behaviour& b);
    /// `root` is active (newly made, loaded or activated): "when created" for every behaviour of
    /// the active part of its tree that is still Attached, in creation order.
    void create(Entity* root);
    /// The behaviour's enabled flag changed.
    void enabledChanged(Behaviour& b);
    /// The active state of the behaviour's entity in the scene changed.
    void activeChanged(Behaviour& b, bool active);
    /// The behaviour, or its entity, is being destroyed (its Refs are about to read as empty).
    void destroying(Behaviour& b);

    // What the frame asks --------------------------------------------------------------------
    /// Starts every queued behaviour that is still Enabled; starts may queue more, which start in
    /// the same pass.
    void runStarts();
    /// Calls `hook` on every Running behaviour, in creation order. Behaviours made during the
    /// call wait for the next stage.
    void callRunning(void (Behaviour::*hook)());
    /// Forgets destroyed behaviours (at the end of the frame, or when a scene closes).
    void compact();
    void clear();

    std::size_t size() const { return order_.size(); }

private:
    void becameLive(Behaviour& b);
    void stoppedBeingLive(Behaviour& b);
    void settle(Behaviour& b);
    void queue(Behaviour& b);

    RoutineScheduler& routines_;
    std::vector<Behaviour*> order_;
    std::vector<Behaviour*> startQueue_;
};

} // namespace tr
