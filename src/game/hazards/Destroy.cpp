/*
 * Schedules a list of entities for removal when the level starts. The codec reads each entry from
 * the level data, the check refuses entries that name no entity, and onStart hands each entity its
 * delay.
 */
#include "game/hazards/Destroy.h"

#include <cmath>
#include <string>

#include "game/hazards/HazardLists.h"
#include "platform/core/Log.h"

namespace tr {

bool Codec<DestroyItem>::read(const FieldValue& j, DestroyItem& out, const LoadContext& ctx,
                              std::string& err) {
    if (!j.is_object()) return false;
    // Unknown keys are refused, so a misspelt name is reported instead of ignored. A missing
    // Time_destroy is accepted and stays 0.
    for (auto& [key, value] : j.items()) {
        if (key == "Item_destroy") {
            if (!Codec<Ref<Entity>>::read(value, out.Item_destroy, ctx, err)) {
                err = "Item_destroy: expected an entity path";
                return false;
            }
        } else if (key == "Time_destroy") {
            // The type is tested first because the conversions after it need a number.
            if (!value.is_number() || !std::isfinite(value.get<float>()) || value.get<float>() < 0.f) {
                err = "Time_destroy: expected seconds from 0 up";
                return false;
            }
            out.Time_destroy = value.get<float>();
        } else {
            err = "unknown key " + key;
            return false;
        }
    }
    return true;
}

void Destroy::describe(TypeBuilder<Destroy>& t) {
    t.field("Item_Kill", &Destroy::Item_Kill);
    t.check([](const Destroy& d) {
        for (std::size_t i = 0; i < d.Item_Kill.size(); ++i)
            if (!d.Item_Kill[i].Item_destroy)
                return "Item_Kill entry " + std::to_string(i) + " names no entity";
        return std::string();
    });
}

// The delays run side by side from the start: entries of 2 and 5 seconds go at 2 and 5, not at 2
// and 7.
void Destroy::onStart() {
    for (std::size_t i = 0; i < Item_Kill.size(); ++i) {
        if (Entity* e = Item_Kill[i].Item_destroy.get())
            e->destroy(Item_Kill[i].Time_destroy);
        else
            hazards::warnGone(*this, "Item_Kill", i);
    }
}

} // namespace tr
