#pragma once
// Timed removal: at the start of the level, each listed entity is scheduled to go after its own
// delay (a bridge that falls away, a crate that is only there for the first seconds).
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Codec.h"
#include "platform/data/Registry.h"

namespace tr {

/// One entity and how long after the start it goes.
struct DestroyItem {
    Ref<Entity> Item_destroy;
    float Time_destroy = 0.f;
};

/// Read as {"Item_destroy": "Path", "Time_destroy": 2}.
template <>
struct Codec<DestroyItem> {
    static const char* label() {
        return "{\"Item_destroy\": an entity path, \"Time_destroy\": seconds from 0}";
    }
    static bool read(const FieldValue& j, DestroyItem& out, const LoadContext& ctx, std::string& err);
};

class Destroy : public Behaviour {
    TR_COMPONENT_TYPE(Destroy)
public:
    static void describe(TypeBuilder<Destroy>& t);

    std::vector<DestroyItem> Item_Kill;

    void onStart() override;
};

} // namespace tr
