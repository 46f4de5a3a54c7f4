// Overlap and point queries: layer masks, triggers on request, each collider once (a terrain chain
// is found once however many of its segments touch).
#include "PhysicsFixture.h"

#include <algorithm>
#include <cmath>

using namespace tr;
using namespace tr::test;

namespace {
using QueryTest = PhysicsTest;

// Keeps duplicates, so a collider reported twice makes the comparison fail. Sorting makes the
// order in which the query finds things irrelevant.
std::vector<std::string> names(const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->entity()->name());
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

TEST_F(QueryTest, OverlapCircleFindsTheMaskedLayersEachOnce) {
    world->setGravity({0.f, 0.f});
    std::vector<glm::vec2> zigzag;
    // Gives 51 points and so 50 segments from x = -5 to 5, with y switching between -0.1 and 0.1.
    // A circle of radius 1 at the origin touches about ten of them, which is what tests the single
    // report per chain.
    for (int i = 0; i <= 50; ++i) zigzag.push_back({-5.f + 0.2f * float(i), (i % 2) ? 0.1f : -0.1f});
    entity("Terrain", {0, 0})->add<EdgeCollider>()->setPoints(zigzag);
    box("Crate", {0.2f, 0.5f}, {0.5f, 0.5f})->setLayer(8);
    ball("Drop", {-0.3f, 0.3f}, 0.1f)->setLayer(10);
    Entity* zone = box("Zone", {0.f, -0.5f}, {0.5f, 0.5f}, nullptr);
    zone->setLayer(8);
    zone->get<Collider>()->setTrigger(true);
    box("Far", {3.f, 0.f})->setLayer(8);
    step();

    using V = std::vector<std::string>;
    const std::uint32_t l8 = 1u << 8, l10 = 1u << 10;
    EXPECT_EQ(names(world->overlapCircle({0, 0}, 1.f)), (V{"Crate", "Drop", "Terrain", "Zone"}));
    EXPECT_EQ(names(world->overlapCircle({0, 0}, 1.f, l8 | l10)), (V{"Crate", "Drop", "Zone"}));
    EXPECT_EQ(names(world->overlapCircle({0, 0}, 1.f, l8 | l10, false)), (V{"Crate", "Drop"}));
    EXPECT_EQ(names(world->overlapCircle({0, 0}, 1.f, l10)), (V{"Drop"}));
    // Mask 1u is bit 0. Terrain was never given a layer, so this also pins the default layer to 0.
    EXPECT_EQ(names(world->overlapCircle({0, 0}, 1.f, 1u)), (V{"Terrain"}));
    EXPECT_TRUE(world->overlapCircle({0, 3}, 1.f).empty()) << "boxes near a chain are not overlaps";
    // The circle reaches left to x = 3.45, so it meets the edge of Far's box and not its centre at
    // x = 3.
    EXPECT_EQ(names(world->overlapCircle({3.9f, 0}, 0.45f)), (V{"Far", "Terrain"}));

    EXPECT_EQ(names(world->pointQuery({0.2f, 0.5f})), (V{"Crate"})) << "edges contain no points";
    EXPECT_EQ(names(world->pointQuery({0.f, -0.5f})), (V{"Zone"}));
    // The same point found Zone one line earlier; with triggers excluded nothing remains.
    EXPECT_TRUE(world->pointQuery({0.f, -0.5f}, kAllLayers, false).empty());
    EXPECT_TRUE(world->overlapCircle({0, 0}, NAN).empty());

    // The yes-or-no form answers as the list does, and can leave out one entity's colliders.
    struct Probe {
        glm::vec2 at;
        float r;
        std::uint32_t mask;
        bool triggers;
    };
    // The probes mix hits and misses: layer 3 has no collider, and the last two differ just in
    // whether triggers count.
    const Probe probes[] = {{{0, 0}, 1.f, kAllLayers, true}, {{0, 0}, 1.f, l10, true},
                            {{0, 0}, 1.f, 1u << 3, true},    {{0, 3}, 1.f, kAllLayers, true},
                            {{3.9f, 0}, 0.45f, l8, true},    {{0.f, -0.5f}, 0.1f, l8, false},
                            {{0.f, -0.5f}, 0.1f, l8, true}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.at.x << " " << p.at.y << " r " << p.r << " mask " << p.mask);
        EXPECT_EQ(world->anyOverlapCircle(p.at, p.r, p.mask, p.triggers),
                  !world->overlapCircle(p.at, p.r, p.mask, p.triggers).empty());
    }
    // Drop is the sole collider on layer 10, so front() is Drop. Leaving it out empties that
    // layer, while layer 8 still has Crate and Zone within reach.
    Entity* drop = world->overlapCircle({0, 0}, 1.f, l10).front()->entity();
    EXPECT_FALSE(world->anyOverlapCircle({0, 0}, 1.f, l10, true, drop));
    EXPECT_TRUE(world->anyOverlapCircle({0, 0}, 1.f, l8 | l10, true, drop));
    EXPECT_FALSE(world->anyOverlapCircle({0, 0}, NAN));
}
