// The "physics" section of a scene file: gravity and the layer pairs that never meet.
//
//   "physics": {"gravity": [0, -9.81], "ignore": [[8, 8], [10, 10]]}
#include "platform/physics/PhysicsSection.h"

#include "platform/data/Registry.h"
#include "platform/physics/PhysicsWorld.h"

namespace tr {

namespace {
// Pairs are only ever switched off here: one that is not listed keeps the setting the world
// already has. A bad item is reported and skipped, and those after it still apply.
void readIgnore(PhysicsWorld& world, const FieldValue& list, const LoadContext& ctx) {
    if (!list.is_array()) {
        ctx.error("expected a list of layer pairs like [[8, 8], [10, 10]]");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const FieldValue& p = list[i];
        // setLayerCollision() drops a layer outside 0..31 without a word, so the range is checked
        // here, where the error can give the item's index.
        auto layer = [](const FieldValue& v) {
            long long n = 0;
            return v.is_number_integer() && readWhole(v, 0, 31, n);
        };
        // The array and size tests come first, so p[0] and p[1] are read only from a two-item
        // array.
        if (!p.is_array() || p.size() != 2 || !layer(p[0]) || !layer(p[1])) {
            ctx.error("item " + std::to_string(i) + ": expected a pair of layers 0..31, like [8, 10]");
            continue;
        }
        // Both directions are cleared, so [8, 10] covers [10, 8] too; [8, 8] keeps layer 8 from
        // meeting itself, and a repeated pair changes nothing.
        world.setLayerCollision(p[0].get<int>(), p[1].get<int>(), false);
    }
}

void readSection(Scene& scene, const FieldValue& j, const LoadContext& at) {
    LoadContext ctx = at;
    if (!j.is_object()) {
        ctx.error("expected an object with \"gravity\" and \"ignore\"");
        return;
    }
    PhysicsWorld& world = scene.ext<PhysicsWorld>();
    for (auto& [key, v] : j.items()) {
        if (key == "//") continue;
        // Set before the value is read, since readIgnore() reports through this same context.
        ctx.field = key;
        if (key == "gravity") {
            glm::vec2 g;
            std::string err;
            // A failed read leaves the world's gravity as it was, and the remaining keys are still
            // read.
            if (Codec<glm::vec2>::read(v, g, ctx, err))
                world.setGravity(g);
            else
                ctx.error("expected [x, y] in m/s^2");
        } else if (key == "ignore") {
            readIgnore(world, v, ctx);
        } else {
            ctx.error("unknown physics setting (known: gravity, ignore)");
        }
    }
}
} // namespace

void registerPhysicsSection(Registry& r) { r.addSection("physics", readSection); }

} // namespace tr
