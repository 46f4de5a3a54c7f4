#pragma once
// A dragging enemy: a rider part that reaches its grip stops the rider; once the rider has been
// pinned by the enemy's grabbing part (tagged "Enemy_Drag"), the grip holds the part it caught and
// carries the rider's body away as its own child. Either way the level is lost.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class Collider;
class Entity;

class Enemy_drag : public Behaviour {
    TR_COMPONENT_TYPE(Enemy_drag)
public:
    static void describe(TypeBuilder<Enemy_drag>& t);

    /// Which rider the level holds: 1 Segway (and any rider root of another name), 2 father and son,
    /// 3 zombie, 4 wheelchair. Taken from the rider's root name at start.
    int Char = 1;

    void onStart() override;
    void onTriggerEnter(Collider& other) override;

    void GetChar_by_Name();
    /// The rider number a root of this name stands for.
    static int charFor(const std::string& rootName);

private:
    /// True when the rider's controller has pinned him, or when there is no live controller.
    bool pinned() const;
};

} // namespace tr
