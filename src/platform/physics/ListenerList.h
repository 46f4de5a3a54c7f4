#pragma once
// The behaviours of one entity that may hear physics events. A blood drop resting on the ground
// hears a stay every step; finding its behaviours each time (a dynamic cast per component) would
// cost more than Box2D's step for it, so the list is kept and built again only when the entity's
// component list changes.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"

namespace tr {

class Behaviour;
class Entity;

class ListenerList {
public:
    /// The behaviours on `e` (alive when the list was made; check each before calling it).
    const std::vector<Ref<Behaviour>>& of(const Entity& e);
    /// True when none of the behaviours on `e` wants contact stays, so a stay for it is not worth
    /// working out. A behaviour never takes up stays again once it is found to ignore them, so
    /// the answer holds until the list is made again.
    bool deafToStays(const Entity& e);

private:
    const Entity* entity_ = nullptr;
    std::uint64_t serial_ = 0;
    std::size_t size_ = 0;
    /// Held, so that its address cannot be reused: a component added after the list was made is
    /// always a different last component.
    std::shared_ptr<Lifetime> last_;
    std::vector<Ref<Behaviour>> list_;
    bool deaf_ = false; ///< every behaviour of list_ ignores stays
};

} // namespace tr
