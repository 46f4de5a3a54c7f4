#pragma once
// A rider's controller reaches its parts and their joints by number, as the rider's template lists
// them. A template short of an entry, or a part already gone, costs that one move and a warning
// (`warn` says which rider and what), never the game.
#include <cstddef>
#include <vector>

#include "platform/core/Ref.h"

namespace tr {

/// Entry `index` of `list`, or null after `warn()` when there is no such entry or it is gone. A
/// negative number cast to the index is past the end too.
template <class T, class Warn>
T* liveEntry(const std::vector<Ref<T>>& list, std::size_t index, Warn warn) {
    if (index < list.size())
        if (T* entry = list[index].get()) return entry;
    warn();
    return nullptr;
}

} // namespace tr
