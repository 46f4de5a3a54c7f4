#pragma once
// A kill zone: whatever falls into it is removed from the top of its tree, so an arrow, a crate or
// the whole rider goes at once and nothing falls for ever below or beyond a level. A rider removed
// here has lost the level.
#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class Collider;
class Entity;

class killAll : public Behaviour {
    TR_COMPONENT_TYPE(killAll)
public:
    static void describe(TypeBuilder<killAll>& t);

    void onTriggerEnter(Collider& other) override;

    /// The entity that goes when `e` enters: its topmost ancestor, except that a part already cut
    /// off and kept in a container of severed parts takes only itself out of the container.
    static Entity* treeToRemove(Entity* e);
};

} // namespace tr
