#pragma once
// The rider's head or body on the motorbike. Striking the ground with either, or riding into a
// cutting hazard or a blast, crashes the bike and loses the level; once the level is won it
// silences the engine for good.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class BikeController;

class BikeRiderPart : public Behaviour {
    TR_COMPONENT_TYPE(BikeRiderPart)
public:
    static void describe(TypeBuilder<BikeRiderPart>& t);

    /// The bike this rider sits on.
    Ref<BikeController> bike;

    void onContactEnter(const Collision& c) override;
    void onTriggerEnter(Collider& other) override;
    void onFrame() override;

    /// Whether the bike under this rider has crashed (a rider without a bike rides nothing).
    bool bikeCrashed() const;

private:
    void crash(const std::string& how);
};

} // namespace tr
