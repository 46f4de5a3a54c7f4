// Ground written once: the edge that is ridden on, the earth below it and the grass along it all come
// from the same surface points, and a bad surface is a data error naming the field.
#include <gtest/gtest.h>

#include "platform/data/AssetLibrary.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/render/Sprite.h"
#include "platform/scenery/Terrain.h"
#include "support/TempAssets.h"

using namespace tr;

namespace {

// Ground enters these tests as scene JSON and goes through AssetLibrary, as a level's would, so
// the loader's checks and the components it makes are tested together. The asset folder is a
// temporary one that belongs to the test.
struct TerrainTest : test::PhysicsTest {
    test::TempDir dir;
    AssetLibrary lib;
    // The base class goes first. build.json has to be on disk before open() and lists the scene
    // name that build() fills in later.
    void SetUp() override {
        test::PhysicsTest::SetUp();
        dir.write("build.json", R"({"scenes": ["Level"], "tags": []})");
        DataErrors errors;
        ASSERT_TRUE(lib.open(dir.str(), errors));
        engine.setAssets(&lib);
    }
    // Wraps the given entity in a scene, overwrites Level.json and builds it into a new scene, so
    // one test can call this repeatedly. `scene` and `world` then point at the newest build.
    // Errors are returned, not asserted, because the bad-data test wants to read them.
    DataErrors build(const std::string& groundJson) {
        dir.write("scenes/Level.json", R"({"entities": [)" + groundJson + "]}");
        scene = &engine.newScene("Level");
        DataErrors errors;
        lib.buildScene(*scene, errors);
        world = &scene->ext<PhysicsWorld>();
        return errors;
    }
};

// Points are relative to the entity at x 10, so the ground spans world x 0 to 20. The first two
// share x -10 and form a wall 2 high; the flat part at y 1 runs from world x 14 to 20.
const char* kHill = R"({"name": "Ground", "layer": 9, "position": [10, 0], "components": [{"type": "Terrain",
    "points": [[-10, 2], [-10, 0], [0, 0], [4, 1], [10, 1]], "depth": 3, "grassColor": "#00ff00"}]})";

} // namespace

TEST_F(TerrainTest, ColliderFillAndGrassFollowTheSamePoints) {
    DataErrors errors = build(kHill);
    ASSERT_TRUE(errors.empty()) << errors[0].text();
    Entity* g = scene->find("Ground");
    ASSERT_TRUE(g);
    const std::vector<glm::vec2> surface{{-10, 2}, {-10, 0}, {0, 0}, {4, 1}, {10, 1}};

    auto* edge = g->get<EdgeCollider>();
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->points(), surface);
    EXPECT_TRUE(edge->twoSided());
    EXPECT_FLOAT_EQ(edge->friction(), 0.9f);
    EXPECT_TRUE(edge->simulated());

    std::vector<Sprite*> sprites = g->getAll<Sprite>();
    ASSERT_EQ(sprites.size(), 3u) << "earth, grass, the grass's dark edge";
    // The earth polygon is the surface from left to right, then two bottom corners from right to
    // left, which closes the loop without crossing it.
    std::vector<glm::vec2> outline = surface;
    outline.push_back({10, -3}); // lowest surface point 0, earth 3 m deep
    outline.push_back({-10, -3});
    EXPECT_EQ(sprites[0]->shape, SpriteShape::Polygon);
    EXPECT_EQ(sprites[0]->points, outline);
    EXPECT_EQ(sprites[1]->shape, SpriteShape::Line);
    EXPECT_EQ(sprites[1]->color, Color::fromBytes(0, 255, 0));
    ASSERT_EQ(sprites[1]->points.size(), surface.size());
    // The grass line keeps x and is lowered by more than 0 and less than 0.3: above a surface at y
    // 1 its points must lie between 0.7 and 1.
    for (std::size_t i = 0; i < surface.size(); ++i) {
        EXPECT_FLOAT_EQ(sprites[1]->points[i].x, surface[i].x);
        EXPECT_LT(sprites[1]->points[i].y, surface[i].y) << "grass hangs under the edge";
        EXPECT_GT(sprites[1]->points[i].y, surface[i].y - 0.3f);
    }
    EXPECT_GT(sprites[1]->sortingOrder, sprites[0]->sortingOrder) << "grass over the earth";
}

TEST_F(TerrainTest, ABallRestsOnTheSurfaceAndNothingPassesFromBelow) {
    ASSERT_TRUE(build(kHill).empty());
    // World x 17 is local x 7, between the points at 4 and 10. A ball of radius 0.25 at rest there
    // has its centre at 1 + 0.25 = 1.25.
    Entity* onTop = ball("OnTop", {17.f, 3.f}, 0.25f);  // above the high flat part (y 1)
    Entity* below = ball("Below", {17.f, 0.5f}, 0.25f); // under it, thrown up
    // With gravity off nothing but the edge can stop the ball; otherwise it might simply fall back
    // and the test would prove nothing.
    body(below)->setGravityScale(0.f);
    body(below)->setVelocity({0.f, 6.f});
    step(150);
    EXPECT_NEAR(onTop->position().y, 1.25f, 0.05f);
    EXPECT_LT(below->position().y, 1.f) << "two-sided: nothing comes up through a hill";
}

TEST_F(TerrainTest, ABadSurfaceIsAnErrorNamingTheField) {
    struct Case {
        const char* terrain;
        const char* message;
    };
    // Points are counted from 1 in messages, so x 3 after x 4 is point 3. Equal neighbours are
    // allowed, as the wall in kHill shows, but not a surface whose points all share one x. An
    // empty message matches any text.
    const Case cases[] = {
        {R"("points": [[0, 0]])", "at least 2"},
        {R"("points": [[0, 0], [4, 1], [3, 2]])", "goes back to the left at point 3"},
        {R"("points": [[0, 0], [0, 3]])", "no width"},
        {R"("points": [[0, 0], [4, 0]], "depth": 0)", "above 0"},
        {R"("points": [[0, 0], [4, 0]], "grassWidth": -1)", "0 or more"},
        {R"("points": [[0, 0], [4, 0]], "color": "brown")", ""},
    };
    for (const Case& c : cases) {
        DataErrors errors = build(std::string(R"({"name": "Ground", "components": [{"type": "Terrain", )") +
                                  c.terrain + "}]}");
        ASSERT_FALSE(errors.empty()) << c.terrain;
        EXPECT_EQ(errors[0].file, "scenes/Level.json");
        // rfind with position 0 is a prefix test: the place must begin with the entity and the
        // component.
        EXPECT_EQ(errors[0].place.rfind("Ground, field Terrain.", 0), 0u) << errors[0].text();
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].text();
    }
}
