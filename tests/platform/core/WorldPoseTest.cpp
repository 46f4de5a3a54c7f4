// World poses are kept between reads: whatever changes along the chain (a setter, a quiet
// write-back, a new parent), the next read must give exactly what the same changes give to a chain
// nobody read in between.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

using namespace tr;

namespace {

struct Chain {
    Entity* root = nullptr;
    Entity* mid = nullptr;
    Entity* leaf = nullptr;
    Entity* other = nullptr;

    explicit Chain(Scene& scene) {
        root = scene.createEntity("root");
        mid = scene.createEntity("mid", root);
        leaf = scene.createEntity("leaf", mid);
        other = scene.createEntity("other");
        root->setLocalPosition({3.f, -1.f, 0.5f});
        root->setLocalAngle(33.f);
        root->setLocalScale({1.5f, 0.75f, 1.f});
        mid->setLocalPosition({0.25f, 2.f, 0.f});
        mid->setLocalAngle(-71.f);
        leaf->setLocalPosition({-1.f, 0.5f, 0.f});
        leaf->setLocalRotation(glm::quat(0.9f, 0.1f, 0.f, 0.42f)); // a tilt as well as a turn
        other->setLocalPosition({-7.f, 4.f, 0.f});
        other->setLocalAngle(140.f);
    }

    void readAll() const {
        for (const Entity* e : {leaf, other})
            for (const Entity* x = e; x; x = x->parent()) {
                (void)x->position();
                (void)x->rotation();
                (void)x->inverseRotation();
                (void)x->angle();
                (void)x->worldMatrix();
            }
    }
};

using Change = std::pair<std::string, std::function<void(Chain&)>>;

void expectSame(const Entity* read, const Entity* unread, const std::string& change) {
    const glm::vec3 p{0.3f, -2.f, 0.f};
    // First on the unread chain, whose matrices are not kept yet: the two rows the physics asks
    // for are the full product's, bit for bit, whether worked out alone or taken from a kept one.
    glm::mat2 linear;
    glm::vec2 origin;
    unread->worldMatrixXY(linear, origin);
    const glm::mat4 w = read->worldMatrix();
    EXPECT_EQ(linear, glm::mat2(glm::vec2(w[0]), glm::vec2(w[1]))) << change;
    EXPECT_EQ(origin, glm::vec2(w[3])) << change;
    EXPECT_EQ(read->position(), unread->position()) << change;
    EXPECT_EQ(read->rotation(), unread->rotation()) << change;
    EXPECT_EQ(read->inverseRotation(), unread->inverseRotation()) << change;
    EXPECT_EQ(read->angle(), unread->angle()) << change;
    EXPECT_EQ(read->worldMatrix(), unread->worldMatrix()) << change;
    EXPECT_EQ(read->transformPoint(p), unread->transformPoint(p)) << change;
    EXPECT_EQ(read->inverseTransformPoint(p), unread->inverseTransformPoint(p)) << change;
}

/// Applies the changes in turn to a chain read before each one, and compares it after each
/// with a new chain given the same changes without reads.
void expectReadsChangeNothing(const std::vector<Change>& changes) {
    Engine engine;
    Scene& scene = engine.newScene("T");
    Chain read(scene);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        read.readAll();
        changes[i].second(read);
        Chain unread(scene);
        for (std::size_t j = 0; j <= i; ++j) changes[j].second(unread);
        expectSame(read.leaf, unread.leaf, changes[i].first);
        expectSame(read.mid, unread.mid, changes[i].first);
    }
}

} // namespace

TEST(WorldPoseTest, EveryChangeAlongTheChainReachesTheNextRead) {
    expectReadsChangeNothing({
        {"root moved",
         [](Chain& c) {
             c.root->setLocalPosition({-2.f, 5.f, 1.f});
         }},
        {"root turned", [](Chain& c) { c.root->setAngle(250.f); }},
        {"root scaled",
         [](Chain& c) {
             c.root->setLocalScale({0.5f, 2.f, 1.f});
         }},
        {"mid placed in the world",
         [](Chain& c) {
             c.mid->setPosition({9.f, 9.f, 0.f});
         }},
        {"mid turned in the world", [](Chain& c) { c.mid->setRotation(zRotation(12.f)); }},
        {"mid written back quietly",
         [](Chain& c) {
             c.mid->setWorldPoseQuiet({1.f, -4.f, 0.f}, zRotation(300.f));
         }},
        {"root written back quietly",
         [](Chain& c) {
             c.root->setWorldPoseQuiet({0.f, 2.f, 0.f}, zRotation(5.f));
         }},
        {"leaf turned", [](Chain& c) { c.leaf->setLocalAngle(190.f); }},
        {"mid hung under another entity", [](Chain& c) { c.mid->setParent(c.other, false); }},
        {"other moved with mid below it",
         [](Chain& c) {
             c.other->setLocalPosition({1.f, 1.f, 0.f});
         }},
        {"mid hung back keeping its pose", [](Chain& c) { c.mid->setParent(c.root, true); }},
        {"mid made a root", [](Chain& c) { c.mid->setParent(nullptr, false); }},
        {"mid hung under the root again", [](Chain& c) { c.mid->setParent(c.root, false); }},
        {"root stood upright", [](Chain& c) { c.root->setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f)); }},
    });
}

TEST(WorldPoseTest, QuietWritesFollowEveryChangeAlongTheParentChain) {
    // A quiet write takes the parent's chain as read at the last change anywhere along it: after
    // a move, a turn, a scale or a new parent, upright or not, the local pose it leaves must be
    // the one the general way gives, bit for bit.
    Engine engine;
    Scene& scene = engine.newScene("T");
    Chain c(scene);
    const std::vector<Change> changes = {
        {"chain made upright",
         [](Chain& x) {
             x.root->setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
             x.root->setLocalScale({1.f, 1.f, 1.f});
             x.mid->setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
         }},
        {"nothing", [](Chain&) {}},
        {"root moved",
         [](Chain& x) {
             x.root->setLocalPosition({-6.f, 1.f, 0.f});
         }},
        {"root written back quietly",
         [](Chain& x) {
             x.root->setWorldPoseQuiet({1.f, 1.f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
         }},
        {"mid placed in the world",
         [](Chain& x) {
             x.mid->setPosition({0.3f, 8.f, 0.f});
         }},
        {"root scaled",
         [](Chain& x) {
             x.root->setLocalScale({2.f, 1.f, 1.f});
         }},
        {"root back to unit scale",
         [](Chain& x) {
             x.root->setLocalScale({1.f, 1.f, 1.f});
         }},
        {"root turned", [](Chain& x) { x.root->setLocalAngle(30.f); }},
        {"root upright again", [](Chain& x) { x.root->setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f)); }},
        {"mid hung under other, which turns", [](Chain& x) { x.mid->setParent(x.other, false); }},
        {"other upright", [](Chain& x) { x.other->setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f)); }},
        {"mid hung back", [](Chain& x) { x.mid->setParent(x.root, false); }},
    };
    float k = 0.f;
    for (const auto& [what, change] : changes) {
        change(c);
        k += 1.f;
        const glm::vec3 world{0.1f * k, -7.3f + k, 0.2f};
        const glm::quat turn = zRotation(17.f * k);
        c.leaf->setWorldPoseQuiet(world, turn);
        EXPECT_EQ(c.leaf->localPosition(), c.mid->inverseTransformPoint(world)) << what;
        const glm::quat inv = c.mid->inverseRotation();
        const bool upright = inv == glm::quat(1.f, 0.f, 0.f, 0.f);
        EXPECT_EQ(c.leaf->localRotation(), glm::normalize(upright ? turn : inv * turn)) << what;
    }
}

TEST(WorldPoseTest, AParentChangedBetweenReadsOfItsChildReachesTheChild) {
    // A read of the leaf alone between two changes of its parent: the kept poses of both must
    // follow the second change too.
    expectReadsChangeNothing({
        {"mid moved",
         [](Chain& c) {
             c.mid->setLocalPosition({4.f, 0.f, 0.f});
         }},
        {"leaf read, mid turned",
         [](Chain& c) {
             (void)c.leaf->rotation();
             c.mid->setLocalAngle(80.f);
         }},
    });
}
