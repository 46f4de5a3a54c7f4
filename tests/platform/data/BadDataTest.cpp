// Files written to break the loader: every one gives an error naming the file and the place, never
// an exception, a wrapped number, a hang or a scene that fills memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/EntityReader.h"
#include "platform/data/Registry.h"
#include "support/TempAssets.h"
#include "support/TestTypes.h"

using namespace tr;

namespace {

// A component with one field for each kind of value whose limits are tested: whole numbers of
// three widths, a float, a pair, a reference and a list.
class Gauge : public Behaviour {
    TR_COMPONENT_TYPE(Gauge)
public:
    static void describe(TypeBuilder<Gauge>& t) {
        t.field("count", &Gauge::count)
            .field("small", &Gauge::small)
            .field("big", &Gauge::big)
            .field("level", &Gauge::level)
            .field("at", &Gauge::at)
            .field("peer", &Gauge::peer)
            .field("values", &Gauge::values);
    }
    int count = 0;
    std::uint8_t small = 0;
    std::int64_t big = 0;
    float level = 0;
    glm::vec2 at{0, 0};
    Ref<Gauge> peer;
    std::vector<float> values;
};

// Wraps the given fields in a scene with one entity and one component, all on one line. The text
// before the fields is 61 characters long and "count" with its colon and space takes 9 more, so
// the number starts at column 71, as the first case below expects.
std::string gauge(const std::string& fields) {
    return R"({"entities": [{"name": "G", "components": [{"type": "Gauge", )" + fields + "}]}]}";
}

// Counts the roots and everything below them, with a stack of its own instead of recursion. An
// empty scene gives 0.
std::size_t entityCount(Scene& scene) {
    std::size_t n = 0;
    std::vector<Entity*> todo;
    for (auto& r : scene.roots()) todo.push_back(r.get());
    while (!todo.empty()) {
        Entity* e = todo.back();
        todo.pop_back();
        ++n;
        for (auto& c : e->children()) todo.push_back(c.get());
    }
    return n;
}

// Each test gets its own asset folder, library and engine. The engine is handed a pointer to the
// library, so it is declared after the library and destroyed before it.
struct BadDataTest : ::testing::Test {
    test::TempDir dir;
    AssetLibrary lib;
    Engine engine;
    void SetUp() override {
        test::useTestType<Gauge>("Gauge");
        dir.write("build.json", R"({"scenes": ["Level"]})");
        DataErrors errors;
        ASSERT_TRUE(lib.open(dir.str(), errors));
        engine.setAssets(&lib);
    }
    DataErrors build(const std::string& sceneJson) {
        dir.write("scenes/Level.json", sceneJson);
        return buildOnly();
    }
    // Loads whatever stands at the scene's path into a new scene, so a test can first put
    // something there that build() could not write.
    DataErrors buildOnly() {
        DataErrors errors;
        const bool built = lib.buildScene(engine.newScene("Level"), errors);
        // The return value and the error list must agree: true with errors, or false without one,
        // fails the calling test.
        EXPECT_EQ(built, errors.empty());
        return errors;
    }
};

} // namespace

TEST_F(BadDataTest, NumbersOutsideTheirFieldsRangeAreErrors) {
    struct Case {
        std::string json;
        // Empty when the text could not be parsed, since there is no entity or field to name yet.
        const char* place;
        const char* message;
    };
    // Numbers a double cannot hold, such as 1e309, fail in the parser; the other numbers parse and
    // fail at their field. Several would look valid if they wrapped: 4294967305 is 2^32 + 9 and
    // would become 9, a fine count or layer, 256 would become 0 in eight bits, and index
    // 4294967296 would become 0. List items are counted from 0, so the 1e39 in third place is
    // "item 2".
    const std::vector<Case> cases = {
        {gauge(R"("count": 1e309)"), "", "line 1, column 71: the number 1e309 is too large"},
        {gauge(R"("values": [1, -1e309])"), "", "the number -1e309 is too large"},
        {gauge("\"count\": " + std::string(310, '9')), "", "is too large"},
        {gauge(R"("count": 1e20)"), "G, field Gauge.count",
         "expected a whole number from -2147483648 to 2147483647"},
        {gauge(R"("count": 4294967305)"), "G, field Gauge.count", "from -2147483648 to 2147483647"},
        {gauge(R"("count": -2147483649)"), "G, field Gauge.count", "from -2147483648 to 2147483647"},
        {gauge(R"("count": 2.5)"), "G, field Gauge.count", "expected a whole number"},
        {gauge(R"("small": 256)"), "G, field Gauge.small", "expected a whole number from 0 to 255"},
        {gauge(R"("small": -1)"), "G, field Gauge.small", "expected a whole number from 0 to 255"},
        {gauge(R"("big": 18446744073709551615)"), "G, field Gauge.big", "to 9223372036854775807"},
        {gauge(R"("big": 9.3e18)"), "G, field Gauge.big", "to 9223372036854775807"},
        {gauge(R"("level": 1e39)"), "G, field Gauge.level", "too large"},
        {gauge(R"("values": [1, 3.4e38, 1e39])"), "G, field Gauge.values", "item 2"},
        {gauge(R"("at": [0, 1e39])"), "G, field Gauge.at", "expected [x, y]"},
        {gauge(R"("peer": {"path": "", "index": 4294967296})"), "G, field Gauge.peer",
         "expected a component"},
        {R"({"entities": [{"name": "A", "layer": 4294967305}]})", "A, field layer", "expected a layer 0..31"},
        {R"({"entities": [{"name": "A", "rotation": 1e39}]})", "A, field rotation", "expected an angle"},
        {R"({"entities": [{"name": "A", "scale": -1e39}]})", "A, field scale", "expected a number"},
        {R"({"entities": [{"name": "A", "position": [1e39, 0]}]})", "A, field position", "expected [x, y]"},
        {"{\"entities\": [{\"name\": \"A\",\n  \"tag\" \"x\"}]}", "",
         "not valid JSON: line 2, column 11: syntax error"},
        {"{\"entities\": [" + std::string(100000, '[') + std::string(100000, ']') + "]}", "",
         "nested more than 200 levels deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json.substr(0, 100));
        const DataErrors errors = build(c.json);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0].file, "scenes/Level.json");
        EXPECT_EQ(errors[0].place, c.place);
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].text();
    }
    // The largest values that do fit are taken as they are.
    ASSERT_TRUE(
        build(gauge(R"("count": -2147483648, "small": 255, "big": 9223372036854775807, "level": 3.4e38)"))
            .empty());
}

TEST_F(BadDataTest, TemplatesAndTheBuildOrderAreCheckedTheSameWay) {
    dir.write("templates/Huge.json", R"({"name": "H", "components": [{"type": "Gauge", "count": 1e400}]})");
    // The scene has a fault of its own, a name that is a number, yet the first error must be about
    // the template file.
    DataErrors errors = build(R"({"entities": [{"template": "Huge"}, {"template": "Huge", "name": 7}]})");
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].file, "templates/Huge.json");
    EXPECT_NE(errors[0].message.find("the number 1e400 is too large"), std::string::npos) << errors[0].text();

    test::TempDir other;
    other.write("build.json", R"({"scenes": ["Level"], "tags": [1e999]})");
    AssetLibrary second;
    DataErrors openErrors;
    EXPECT_FALSE(second.open(other.str(), openErrors));
    ASSERT_EQ(openErrors.size(), 1u);
    EXPECT_EQ(openErrors[0].file, "build.json");
    EXPECT_NE(openErrors[0].message.find("line 1, column 32: the number 1e999 is too large"),
              std::string::npos)
        << openErrors[0].text();
}

TEST_F(BadDataTest, TemplatesThatPlaceThemselvesNameTheCycle) {
    dir.write("templates/Twice.json",
              R"({"name": "T", "children": [{"template": "Twice"}, {"template": "Twice"}]})");
    dir.write("templates/Ping.json", R"({"name": "P", "children": [{"template": "Pong"}]})");
    dir.write("templates/Pong.json",
              R"({"name": "Q", "children": [{"template": "Ping"}, {"template": "Ping"}]})");
    struct Case {
        const char* placed;
        const char* file;
        const char* cycle;
    };
    // The error names the file whose placement closes the circle. Starting at Ping, that is
    // Pong.json, where Ping is placed again, while the message lists the whole way round from the
    // template it started with.
    const std::vector<Case> cases = {
        {"Twice", "templates/Twice.json", "template \"Twice\" places itself: \"Twice\" -> \"Twice\""},
        {"Ping", "templates/Pong.json", "template \"Ping\" places itself: \"Ping\" -> \"Pong\" -> \"Ping\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placed);
        const DataErrors errors = build(std::string(R"({"entities": [{"template": ")") + c.placed + "\"}]}");
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0].file, c.file);
        EXPECT_EQ(errors[0].message, c.cycle);
        // Each closing file places the template twice, so two errors at most means neither
        // placement was followed any further.
        EXPECT_LE(errors.size(), 2u);
    }
}

TEST_F(BadDataTest, TemplatesThatMultiplyStopAtTheLimit) {
    // Eight levels of eight placements each: 8^8 instances if nothing stopped it.
    for (int i = 0; i < 8; ++i) {
        std::string children;
        for (int k = 0; k < 8; ++k)
            children += std::string(k ? ", " : "") + R"({"template": "L)" + std::to_string(i + 1) + "\"}";
        dir.write("templates/L" + std::to_string(i) + ".json",
                  R"({"name": "N", "children": [)" + children + "]}");
    }
    dir.write("templates/L8.json", R"({"name": "Leaf"})");
    const DataErrors errors = build(R"({"entities": [{"template": "L0"}]})");
    // The limit is reported once, not again for each placement that is left out.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("more than 4096 template instances in one load"), std::string::npos)
        << errors[0].text();
    // Every template here has one entity of its own, so counting entities counts instances.
    EXPECT_LE(entityCount(*engine.activeScene()), std::size_t(EntityReader::kMaxTemplateInstances) + 1);

    // The same limit holds for a template made while the game runs.
    const Template* t = engine.loadTemplate("L0");
    ASSERT_NE(t, nullptr);
    // The scene still holds what the first load left, so the bound below covers two loads: 2 *
    // (4096 + 1) is 8194.
    engine.instantiate(t, {0, 0, 0});
    EXPECT_LE(entityCount(*engine.activeScene()), 2 * std::size_t(EntityReader::kMaxTemplateInstances) + 2);
}

TEST_F(BadDataTest, EntitiesNestedTooDeepAreAnError) {
    std::string json = R"({"name": "Leaf"})";
    // Wraps from the inside out, so the leaf and its kMaxDepth parents make one level too many.
    // With 64 parents the JSON itself is 131 levels deep, under the parser's 200, so it is the
    // entity check that answers.
    for (int i = 0; i < EntityReader::kMaxDepth; ++i) json = R"({"name": "E", "children": [)" + json + "]}";
    const DataErrors errors = build("{\"entities\": [" + json + "]}");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("entities nested more than 64 deep"), std::string::npos);
}

TEST_F(BadDataTest, SceneFilesThatAreNotOrdinaryOrAreTooLargeAreRefused) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* message;
    };
    // Opening a pipe for reading blocks while it has no writer, so it has to be refused without
    // such a wait. The huge file is valid JSON padded with 17 MiB of spaces, so its size is the
    // only reason to refuse it.
    const std::vector<Case> cases = {
        {"a folder", [](const auto& p) { std::filesystem::create_directories(p); }, "is not a regular file"},
        {"a pipe", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "is not a regular file"},
        {"huge",
         [](const auto& p) { std::ofstream(p) << "{\"entities\": []" << std::string(17u << 20, ' ') << "}"; },
         "is larger than 16 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = dir.path() / "scenes" / "Level.json";
        // The round before may have left a folder or a pipe here, and writing the next file over
        // either would fail or block.
        std::filesystem::remove_all(file);
        std::filesystem::create_directories(file.parent_path());
        c.make(file);
        const DataErrors errors = buildOnly();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "scenes/Level.json");
        EXPECT_EQ(errors[0].message, c.message);
    }
}
