#include "platform/physics/ListenerList.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"

namespace tr {

const std::vector<Ref<Behaviour>>& ListenerList::of(const Entity& e) {
    // Components are only ever appended, and removed ones leave the list at the end of a frame:
    // the same size and the same last component mean the same components.
    const auto& comps = e.components();
    const Lifetime* last = comps.empty() ? nullptr : comps.back()->lifetime().get();
    if (entity_ == &e && serial_ == e.serial() && size_ == comps.size() && last_.get() == last) return list_;
    entity_ = &e;
    serial_ = e.serial();
    size_ = comps.size();
    last_ = comps.empty() ? nullptr : comps.back()->lifetime();
    list_.clear();
    deaf_ = false;
    for (auto& c : comps)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->alive()) list_.emplace_back(b);
    return list_;
}

bool ListenerList::deafToStays(const Entity& e) {
    const auto& list = of(e);
    if (deaf_) return true;
    for (const Ref<Behaviour>& r : list)
        if (Behaviour* b = r.get(); b && b->hearsContactStays()) return false;
    deaf_ = true;
    return true;
}

} // namespace tr
