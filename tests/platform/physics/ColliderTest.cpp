// Colliders: bad shapes are data errors in files and warnings in code (never a Box2D assertion),
// which side of an edge chain is solid, and entity scale and moves reaching the shapes.
#include "PhysicsFixture.h"

#include "platform/data/AssetLibrary.h"
#include "platform/physics/PolygonCollider.h"
#include "support/TempAssets.h"

using namespace tr;
using namespace tr::test;

namespace {

using ColliderTest = PhysicsTest;

// One row per bad component. The component text is raw JSON that the test pastes into a scene
// after a Body, so it must be a complete object with its own type.
struct BadData {
    const char* component; ///< one component of the entity Rig/Part
    const char* field;     ///< the place the error must name
    const char* message;   ///< part of the message
};

class BadShapeFile : public ::testing::TestWithParam<BadData> {};

// Writes a one-scene project to a temporary folder, builds the scene and hands back the errors of
// opening and building together. The result of buildScene is dropped because callers judge the
// errors themselves. The engine keeps a pointer to the library, so it is declared after it and
// destroyed before it.
DataErrors buildLevel(const std::string& sceneJson) {
    TempDir dir;
    dir.write("build.json", R"({"scenes": ["Level"]})");
    dir.write("scenes/Level.json", sceneJson);
    AssetLibrary lib;
    DataErrors errors;
    EXPECT_TRUE(lib.open(dir.str(), errors));
    Engine engine;
    engine.setAssets(&lib);
    lib.buildScene(engine.newScene("Level"), errors);
    return errors;
}

} // namespace

TEST_P(BadShapeFile, IsADataErrorNamingFileEntityAndField) {
    const BadData& d = GetParam();
    DataErrors errors = buildLevel(std::string(R"({"entities": [{"name": "Rig", "children": [{"name": "Part",
        "components": [{"type": "Body"}, )") +
                                   d.component + "]}]}]}");
    // Exactly one error is allowed, so a bad field must not set off follow-on errors. The
    // assertion also ends the test before errors[0] is read from an empty list.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors[0].text());
    EXPECT_EQ(errors[0].file, "scenes/Level.json");
    EXPECT_EQ(errors[0].place, std::string("Rig/Part, field ") + d.field);
    EXPECT_NE(errors[0].message.find(d.message), std::string::npos) << errors[0].message;
}

// Points in the messages count from 0: in the first row the dent (1, 0.5) is point 3. In the
// second row the outline turns the wrong way at (0, 1), where edge (-3, 1) is followed by (1, 1)
// and their cross product is -4. Points 0.001 apart already count as the same point.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BadShapeFile,
    ::testing::Values(
        BadData{R"({"type": "PolygonCollider", "points": [[0,0],[2,0],[2,2],[1,0.5],[0,2]]})",
                "PolygonCollider.points", "concave at point 3"},
        BadData{R"({"type": "PolygonCollider", "points": [[0,0],[3,0],[0,1],[1,2]]})",
                "PolygonCollider.points", "concave"},
        BadData{R"({"type": "PolygonCollider", "points": [[0,0],[1,0]]})", "PolygonCollider.points",
                "3 to 8 points, not 2"},
        BadData{
            R"({"type": "PolygonCollider", "points": [[0,0],[1,0],[2,0.5],[2.5,1],[2.5,2],[2,3],[1,3.5],[0,3.5],[-1,2]]})",
            "PolygonCollider.points", "not 9"},
        BadData{R"({"type": "PolygonCollider", "points": [[0,0],[1,0],[1,0.001],[0,1]]})",
                "PolygonCollider.points", "points 1 and 2 are the same point"},
        BadData{R"({"type": "PolygonCollider", "points": [[0,0],[1,0],[2,0]]})", "PolygonCollider.points",
                "no area"},
        BadData{R"({"type": "BoxCollider", "size": [0, 1]})", "BoxCollider.size", "above 0"},
        BadData{R"({"type": "CircleCollider", "radius": -1})", "CircleCollider.radius", "above 0"},
        BadData{R"({"type": "CircleCollider", "bounciness": 2})", "CircleCollider.bounciness", "at most 1"},
        BadData{R"({"type": "EdgeCollider", "points": [[0,0],[1,0],[1,0],[2,0]]})", "EdgeCollider.points",
                "points 1 and 2 are the same point"},
        BadData{R"({"type": "EdgeCollider", "loop": true, "points": [[0,0],[1,0]]})", "EdgeCollider.points",
                "a loop needs at least 3 points"},
        BadData{R"({"type": "BoxCollider", "density": "heavy"})", "BoxCollider.density", "a number >= 0"},
        BadData{R"({"type": "BoxCollider", "isTrigger": true, "onlyTagged": "Boss"})",
                "BoxCollider.onlyTagged", "unknown tag \"Boss\""},
        BadData{R"({"type": "HingeJoint", "lowerAngle": 10, "upperAngle": -10})", "HingeJoint.upperAngle",
                "at least 10"},
        BadData{R"({"type": "WheelJoint", "frequency": 0})", "WheelJoint.frequency", "above 0"}));

TEST(PhysicsSectionFile, ReadsGravityAndIgnoredPairsAndNamesBadOnes) {
    {
        // The inner scope ends the first library and engine before the second half builds its own,
        // and lets both halves use the name errors.
        TempDir dir;
        dir.write("build.json", R"({"scenes": ["Level"]})");
        dir.write("scenes/Level.json", R"({"physics": {"gravity": [1, -5], "ignore": [[8, 8], [10, 3]]}})");
        AssetLibrary lib;
        DataErrors errors;
        ASSERT_TRUE(lib.open(dir.str(), errors));
        Engine engine;
        Scene& s = engine.newScene("Level");
        ASSERT_TRUE(lib.buildScene(s, errors)) << errors[0].text();
        PhysicsWorld& w = s.ext<PhysicsWorld>();
        EXPECT_EQ(w.gravity(), glm::vec2(1, -5));
        // A layer can be told to ignore itself. The pair written as [10, 3] is asked for as (3,
        // 10), so order must not matter, and 8 with 10 still collide because each is listed only
        // in another pair.
        EXPECT_FALSE(w.layersCollide(8, 8));
        EXPECT_FALSE(w.layersCollide(3, 10));
        EXPECT_TRUE(w.layersCollide(8, 10));
    }
    // Three separate faults: a gravity with one number, a pair naming layer 40 and an unknown key.
    // All three must be reported, so reading goes on after the first.
    DataErrors errors = buildLevel(R"({"physics": {"gravity": [0], "ignore": [[8, 40]], "wind": 1}})");
    ASSERT_EQ(errors.size(), 3u);
    // A set makes the check independent of the order of the errors. With the size of 3 asserted
    // above, it also proves one error for each place.
    std::set<std::string> places;
    for (auto& e : errors) places.insert(e.place);
    EXPECT_EQ(places, (std::set<std::string>{"physics, field gravity", "physics, field ignore",
                                             "physics, field wind"}));
}

TEST_F(ColliderTest, BadShapeBuiltByCodeWarnsOnceAndCollidesWithNothing) {
    Entity* e = box("Blade", {0, 0}, {1, 1}, &kStatic);
    auto* poly = e->add<PolygonCollider>();
    poly->setPoints({{0, 0}, {2, 0}, {2, 2}, {1, 0.5f}, {0, 2}});
    step(3);
    EXPECT_FALSE(poly->simulated());
    EXPECT_EQ(warnings("Blade: PolygonCollider: the polygon is concave"), 1);
    // The point lies in the notch: at x 1.5 the outline's upper edge is at y 1.25. A hit would
    // mean the hull had been used in place of the concave outline. The entity's own box ends at
    // 0.5, so it cannot answer either.
    EXPECT_TRUE(world->pointQuery({1.5f, 1.5f}).empty());
    poly->setPoints({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    // Good points bring the collider back at once, with no step between the call and the checks.
    EXPECT_TRUE(poly->simulated());
    EXPECT_EQ(world->pointQuery({1.5f, 1.5f}).size(), 1u);

    // A scale that squeezes a shape to nothing is caught the same way.
    Entity* flat = box("Flat", {5, 0}, {1, 1}, &kStatic);
    // The box's size of 1 by 1 is valid by itself; only multiplied by the scale does its height
    // fall to 0.001.
    flat->setLocalScale({1.f, 0.001f, 1.f});
    step();
    EXPECT_FALSE(flat->get<BoxCollider>()->simulated());
    EXPECT_EQ(warnings("Flat: BoxCollider: at its entity's scale"), 1);
}

namespace {
struct Side {
    const char* name;
    std::vector<glm::vec2> points;
    bool loop, twoSided;
    float scaleX;
    bool stopsFromAbove, stopsFromBelow;
};
} // namespace

TEST_F(ColliderTest, EdgeChainsAreSolidOnTheRightOfTheirDirection) {
    const std::vector<glm::vec2> leftToRight{{-5, 0}, {-2, 0.2f}, {2, -0.2f}, {5, 0}};
    const std::vector<glm::vec2> rightToLeft(leftToRight.rbegin(), leftToRight.rend());
    const std::vector<glm::vec2> clockwise{{-5, 0}, {5, 0}, {5, -2}, {-5, -2}};
    const std::vector<glm::vec2> counter(clockwise.rbegin(), clockwise.rend());
    // A scale of -1 turns the left to right chain into a right to left one in the world, yet its
    // solid side must stay below. Both windings of a loop must be solid from outside: the dropped
    // ball lands on the top at 0, the thrown one hits the bottom at -2.
    const Side sides[] = {
        {"left to right: ground below", leftToRight, false, false, 1.f, true, false},
        {"right to left: ground above", rightToLeft, false, false, 1.f, false, true},
        {"mirrored left to right", leftToRight, false, false, -1.f, true, false},
        {"clockwise loop", clockwise, true, false, 1.f, true, true},
        {"counter-clockwise loop", counter, true, false, 1.f, true, true},
        {"two-sided", leftToRight, false, true, 1.f, true, true},
    };
    for (const Side& s : sides) {
        // Each case needs an empty world, or the terrain and balls of the case before would get in
        // the way.
        fresh();
        Entity* terrain = entity("Terrain", {0, 0});
        terrain->setLocalScale({s.scaleX, 1.f, 1.f});
        auto* edge = terrain->add<EdgeCollider>();
        edge->setLoop(s.loop);
        edge->setTwoSided(s.twoSided);
        edge->setPoints(s.points);
        ASSERT_TRUE(edge->simulated()) << s.name;
        Entity* dropped = ball("Dropped", {0, 2});
        Entity* thrown = ball("Thrown", {3, -4});
        body(thrown)->setGravityScale(0.f);
        // Without gravity the ball rises at 6 m/s, so from -4 it would be far above 0 after 100
        // steps unless the chain stops it.
        body(thrown)->setVelocity({0, 6});
        step(100);
        // The limit of -0.5 is below the chain's lowest point, -0.2, so a ball resting anywhere on
        // it passes, while one that falls through is many metres lower by now.
        EXPECT_EQ(dropped->position().y > -0.5f, s.stopsFromAbove)
            << s.name << ": dropped to " << dropped->position().y;
        EXPECT_EQ(thrown->position().y < 0.f, s.stopsFromBelow)
            << s.name << ": thrown to " << thrown->position().y;
    }
}

TEST_F(ColliderTest, EntityScaleAndMovesReachTheShapes) {
    Entity* e = box("Crate", {0, 0}, {1, 1}, &kStatic);
    e->setLocalScale({2.f, 3.f, 1.f});
    Entity* wheel = entity("Wheel", {0, -1}, e);
    auto* circle = wheel->add<CircleCollider>();
    step();
    glm::vec2 lo, hi;
    ASSERT_TRUE(e->get<BoxCollider>()->worldBounds(lo, hi));
    const float skin = 0.021f; // Box2D's polygon skin, on both sides
    EXPECT_NEAR(hi.x - lo.x, 2.f, skin);
    EXPECT_NEAR(hi.y - lo.y, 3.f, skin);
    ASSERT_TRUE(circle->worldBounds(lo, hi));
    EXPECT_NEAR(hi.y - lo.y, 3.f, 1e-4f) << "radius 0.5 at the larger scale, 3";
    EXPECT_NEAR(0.5f * (hi.y + lo.y), -3.f, 1e-4f) << "its place is scaled too";

    // Going back to scale 1 shows that shapes are rebuilt from the collider's own size, not from
    // the size already scaled.
    e->setLocalScale({1.f, 1.f, 1.f});
    step();
    ASSERT_TRUE(e->get<BoxCollider>()->worldBounds(lo, hi));
    EXPECT_NEAR(hi.x - lo.x, 1.f, skin);

    // A part moved by code relative to its body is reshaped in place: what rests on it stays in
    // contact (no exit, no new enter) and is lifted with it.
    fresh();
    Entity* table = box("Table", {0, 0}, {4, 0.2f}, &kStatic);
    // With the table's own box off, only Top can hold the cup. Top has no Body, so its shape
    // belongs to Table's body, and the log names Table.
    table->get<BoxCollider>()->setEnabled(false);
    Entity* top = box("Top", {0, 0}, {4, 0.2f}, nullptr, table);
    Entity* cup = ball("Cup", {0, 0.4f});
    auto* log = cup->add<EventLog>();
    step(30);
    ASSERT_EQ(log->lines.front(), "enter Table");
    for (int i = 0; i < 10; ++i) {
        // Ten moves of 0.01 raise the top by 0.1 in all, in steps small enough for the cup to stay
        // in touch.
        top->setLocalPosition(top->localPosition() + glm::vec3(0, 0.01f, 0));
        step();
    }
    step(10);
    EXPECT_EQ(log->count("enter Table"), 1);
    EXPECT_EQ(log->count("exit Table"), 0);
    // Half the top's thickness, plus the lift, plus the ball's radius: 0.45.
    EXPECT_NEAR(cup->position().y, 0.1f + 0.1f + 0.25f, 0.02f);
}
