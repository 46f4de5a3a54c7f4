// The blood burst: how many drops, which way and how hard they fly, and that it all goes away.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/geometric.hpp>

#include "game/Layers.h"
#include "game/riders/common/Blood_Create.h"
#include "platform/audio/Audio.h"
#include "platform/core/Random.h"
#include "platform/data/AssetLibrary.h"
#include "platform/physics/PhysicsFixture.h"

using namespace tr;
using namespace tr::test;

namespace {

// Fires one blood burst from the real template and checks it against a replay of the same random
// numbers. SetUp loads clips and assets and seeds the generator; the test draws the expected
// throws itself, rewinds the seed, lets the template burst and compares drop by drop. drops()
// returns live root bodies on one layer in scene order, and the comparison relies on that order
// matching the order of the draws.
struct BurstTest : PhysicsTest {
    AssetLibrary assets;
    void SetUp() override {
        PhysicsTest::SetUp();
        Audio::get().loadClips((std::filesystem::path(TRAPRIDE_ASSETS_DIR) / "sounds").string());
        DataErrors errors;
        ASSERT_TRUE(assets.open(TRAPRIDE_ASSETS_DIR, errors));
        engine.setAssets(&assets);
        Random::get().seed(11);
        world->setLayerCollision(10, 10, false);
    }
    std::vector<Entity*> drops() const {
        std::vector<Entity*> out;
        for (auto& e : scene->roots())
            if (e->alive() && e->get<Body>() && e->layer() == layer::SecondRider) out.push_back(e.get());
        return out;
    }
};

} // namespace

TEST_F(BurstTest, ThrowsEachDropByItsOwnDrawsAndCleansUp) {
    const Template* tmpl = engine.loadTemplate("Blood_Create");
    ASSERT_NE(tmpl, nullptr);
    // What the burst will draw for each drop, in its order: x, then y, then the force.
    struct Draw {
        glm::vec2 dir;
        float force;
    };
    const float maxForce = 7.f; // the template's blood_force
    std::vector<Draw> expected;
    Random::get().seed(11);
    for (int i = 0; i < 200; ++i) {
        float x = Random::get().range(-1.f, 1.f);
        float y = Random::get().range(-0.2f, 1.f);
        float f = Random::get().range(0.1f, maxForce);
        expected.push_back({glm::normalize(glm::vec2(x, y)), f});
    }
    // Seeding again puts the stream back to its start, so the burst gets the same 600 numbers.
    // Another draw between here and the burst would shift them all.
    Random::get().seed(11);

    Entity* burst = engine.instantiate(tmpl, {0.f, 10.f, 0.f});
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->tag(), "BloodCreate");
    const Blood_Create& emitter = *burst->get<Blood_Create>();
    ASSERT_FLOAT_EQ(emitter.blood_force, maxForce);
    step(1);
    auto all = drops();
    ASSERT_EQ(all.size(), expected.size());
    EXPECT_EQ(emitter.blood_direct, glm::vec3(expected.back().dir, 0.f)) << "it keeps the last direction";

    const float dt = 0.02f;
    int downwards = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        Body* b = all[i]->get<Body>();
        // One step of the force on top of one step of gravity, less the drop's slight drag.
        glm::vec2 thrown = b->velocity() * (1.f + dt * b->linearDrag()) + glm::vec2(0.f, 9.81f * dt);
        // A force over one step gives force * dt / mass: 5 on a mass of 1 for 0.02 s makes 0.1
        // m/s. The line above takes out drag and gravity's 0.196 to leave that share alone.
        glm::vec2 want = expected[i].dir * expected[i].force * dt / b->mass();
        EXPECT_NEAR(thrown.x, want.x, 0.01f) << "drop " << i;
        EXPECT_NEAR(thrown.y, want.y, 0.01f) << "drop " << i;
        downwards += want.y < 0.f;
    }
    EXPECT_GT(downwards, 0) << "a little of the spray goes down";

    // The raw pointer would dangle once the emitter is destroyed; the Ref turns false instead.
    Ref<Entity> emitterEntity(burst);
    // With the first step this makes 196 steps or 3.92 s, and the ten below reach 4.12 s, so the
    // checks stand on either side of 4 s.
    step(195);
    EXPECT_TRUE(emitterEntity);
    EXPECT_EQ(drops().size(), expected.size());
    step(10);
    EXPECT_FALSE(emitterEntity) << "the emitter lasts 4 s";
    EXPECT_TRUE(drops().empty()) << "and so does every drop";
}
