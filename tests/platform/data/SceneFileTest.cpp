// Scene and template files: templates placed with overrides, references by path, and errors that
// name the file, the entity and the field.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/Json.h"
#include "platform/data/Registry.h"
#include "support/TempAssets.h"
#include "support/TestTypes.h"

using namespace tr;

namespace {

// A component with the kinds of field that point at something else, by a path to an entity, a path
// to a component or the name of a template, next to plain numbers.
class Tuned : public Behaviour {
    TR_COMPONENT_TYPE(Tuned)
public:
    static void describe(TypeBuilder<Tuned>& t) {
        t.field("speed", &Tuned::speed)
            .field("count", &Tuned::count)
            .field("target", &Tuned::target)
            .field("parts", &Tuned::parts)
            .field("peer", &Tuned::peer)
            .field("spawn", &Tuned::spawn);
        // Registers the method under a name, so that it can be looked up and bound to arguments
        // read from JSON.
        t.handler("Add", &Tuned::Add);
    }
    float speed = 1;
    int count = 0;
    Ref<Entity> target;
    std::vector<Ref<Entity>> parts;
    // Written as a path to an entity, like target, but resolved to the Tuned component on it, so
    // an entity without one is an error.
    Ref<Tuned> peer;
    TemplateRef spawn;
    void Add(int n) { count += n; }
};

struct SceneFileTest : ::testing::Test {
    test::TempDir dir;
    AssetLibrary lib;
    Engine engine;
    void SetUp() override {
        test::useTestType<Tuned>("Tuned");
        dir.write("build.json", R"({"scenes": ["Level"], "tags": ["Player"]})");
        // The paths in a template start below its own root, so "Body/Head" means the root's
        // grandchild. The tag has to be one that build.json lists, which is why "Player" stands
        // there.
        dir.write("templates/Rider.json", R"({
            "name": "Rider", "tag": "Player",
            "components": [{"type": "Tuned", "speed": 2, "target": "Body/Head", "parts": ["Body", "Body/Head"],
                            "peer": "Body/Head"}],
            "children": [{"name": "Body", "position": [0, 1],
                          "children": [{"name": "Head", "position": [0, 0.5],
                                        "components": [{"type": "Tuned", "count": 1}]}]}]
        })");
        DataErrors errors;
        ASSERT_TRUE(lib.open(dir.str(), errors));
        engine.setAssets(&lib);
    }
    DataErrors build(const std::string& sceneJson) {
        dir.write("scenes/Level.json", sceneJson);
        DataErrors errors;
        lib.buildScene(engine.newScene("Level"), errors);
        return errors;
    }
};

} // namespace

TEST_F(SceneFileTest, TemplatePlacedWithOverridesKeepsItsOwnReferences) {
    // The keys under "overrides" are paths inside the instance, with "" for its root. Each holds
    // entity properties and component types side by side, so "name" renames the head and "Tuned"
    // changes fields of its component. Fields left out, such as parts, keep the template's value.
    auto errors = build(R"({"entities": [
        {"name": "Finish", "position": [10, 0]},
        {"template": "Rider", "name": "Guy", "position": [3, 4],
         "overrides": {"": {"Tuned": {"speed": 7, "spawn": "Rider"}},
                       "Body/Head": {"name": "Skull", "Tuned": {"count": 5, "target": "Finish"}}}}
    ]})");
    // gtest evaluates the text after << only when the check fails, so errors[0] is not read from
    // an empty list.
    ASSERT_TRUE(errors.empty()) << errors[0].text();
    Entity* guy = engine.activeScene()->find("Guy");
    ASSERT_NE(guy, nullptr);
    EXPECT_EQ(guy->tag(), "Player");
    EXPECT_FLOAT_EQ(guy->position().y, 4);
    auto* t = guy->get<Tuned>();
    EXPECT_FLOAT_EQ(t->speed, 7);
    EXPECT_EQ(t->spawn.name, "Rider");
    ASSERT_TRUE(t->target);
    // The override renamed the head to Skull, and the template's own path "Body/Head" must still
    // lead to it.
    EXPECT_EQ(t->target->name(), "Skull") << "template paths resolve inside the instance";
    ASSERT_EQ(t->parts.size(), 2u);
    EXPECT_EQ(t->parts[1].get(), t->target.get());
    ASSERT_TRUE(t->peer);
    EXPECT_EQ(t->peer->count, 5);
    ASSERT_TRUE(t->peer->target);
    EXPECT_EQ(t->peer->target->name(), "Finish") << "an override may point into the scene";
    // Heights add up through the parents: 4 for the instance, 1 for Body and 0.5 for Head.
    EXPECT_FLOAT_EQ(t->peer->entity()->position().y, 5.5f);
}

TEST_F(SceneFileTest, InstantiatedTemplatesAreIndependentCopies) {
    ASSERT_TRUE(build(R"({"entities": []})").empty());
    const Template* t = engine.loadTemplate("Rider");
    ASSERT_NE(t, nullptr);
    Entity* a = engine.instantiate(t, {1, 0, 0});
    Entity* b = engine.instantiate(t, {5, 0, 0});
    ASSERT_TRUE(a && b);
    // Each target must lead back to its own copy. A reference shared through the template would
    // give both instances the same root.
    EXPECT_EQ(a->get<Tuned>()->target->root(), a);
    EXPECT_EQ(b->get<Tuned>()->target->root(), b);
    EXPECT_FLOAT_EQ(b->find("Body/Head")->position().x, 5);
    EXPECT_EQ(engine.loadTemplate("Nope"), nullptr);
    // This name would lead to build.json, a file that does exist, so the null does not come from a
    // missing file.
    EXPECT_EQ(engine.loadTemplate("../build"), nullptr) << "template names cannot leave the templates folder";
}

TEST_F(SceneFileTest, HandlersAreBoundWithTheirArguments) {
    ASSERT_TRUE(build(R"({"entities": [{"name": "X", "components": [{"type": "Tuned"}]}]})").empty());
    const TypeInfo* info = Registry::get().find("Tuned");
    const HandlerInfo* h = info->handler("Add");
    ASSERT_NE(h, nullptr);
    LoadContext ctx;
    BoundCall call;
    std::string err;
    // The array holds one value for each parameter. Binding keeps the 4 in the call, so afterwards
    // only the component is passed, and two calls on a count of 0 give 8.
    ASSERT_TRUE(h->bind(Json::parse("[4]"), ctx, call, err));
    auto* t = engine.activeScene()->find("X")->get<Tuned>();
    call(*t);
    call(*t);
    EXPECT_EQ(t->count, 8);
    // Values are checked when binding, not when calling, and the message counts arguments from 1.
    EXPECT_FALSE(h->bind(Json::parse("[\"four\"]"), ctx, call, err));
    EXPECT_NE(err.find("argument 1"), std::string::npos);
    EXPECT_FALSE(h->bind(Json::parse("[]"), ctx, call, err));
}

TEST_F(SceneFileTest, BrokenFilesNameTheFileTheEntityAndTheField) {
    struct Case {
        const char* json;
        const char* place;
        const char* message;
    };
    // An empty message marks the one case that must load: a component may refer to itself through
    // its entity's path. An unknown type is named by its index, components[0], and an entity
    // without a name is shown as (top). Misspelled keys such as "sped" have to be reported, not
    // skipped.
    std::vector<Case> cases = {
        {R"({"entities": [{"name": "A", "components": [{"type": "Nope"}]}]})", "A, field components[0]",
         "unknown component type \"Nope\""},
        {R"({"entities": [{"name": "A", "components": [{"type": "Tuned", "sped": 1}]}]})",
         "A, field Tuned.sped", "unknown field"},
        {R"({"entities": [{"name": "A", "components": [{"type": "Tuned", "speed": "fast"}]}]})",
         "A, field Tuned.speed", "expected a finite number"},
        {R"({"entities": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Tuned", "target": "Z/Y"}]}]}]})",
         "A/B, field Tuned.target", "no entity at path \"Z/Y\""},
        {R"({"entities": [{"name": "A", "components": [{"type": "Tuned", "peer": "A"}]}, {"name": "B"}]})",
         "", ""},
        {R"({"entities": [{"name": "A", "components": [{"type": "Tuned", "peer": "B"}]}, {"name": "B"}]})",
         "A, field Tuned.peer", "no component of the right kind on B"},
        {R"({"entities": [{"name": "A", "tag": "Boss"}]})", "A, field tag", "unknown tag"},
        {R"({"entities": [{"name": "A", "layer": 40}]})", "A, field layer", "expected a layer 0..31"},
        {R"({"entities": [{"template": "Rider", "name": "G", "overrides": {"Body/Arm": {"name": "x"}}}]})",
         "G/Body/Arm, field overrides", "no entity at \"Body/Arm\""},
        {R"({"entities": [{"template": "Ghost"}]})", "(top), field template", "no template named \"Ghost\""},
        {R"({"entities": [{"name": "A", "colour": "red"}]})", "A, field colour", "unknown entity property"},
        {R"({"entities": [{"name": "A", "components": [{"type": "Tuned", "spawn": "Ghost"}]}]})",
         "A, field Tuned.spawn", "no template named \"Ghost\""},
        {R"({"entities": [{"name": "A",)", "", "not valid JSON"},
        {R"({"entites": []})", "entites", "unknown scene section"},
    };
    for (auto& c : cases) {
        auto errors = build(c.json);
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(errors.empty()) << c.json << "\n" << (errors.empty() ? "" : errors[0].text());
            continue;
        }
        ASSERT_FALSE(errors.empty()) << c.json;
        EXPECT_EQ(errors[0].file, "scenes/Level.json");
        EXPECT_EQ(errors[0].place, c.place) << c.json;
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].text();
    }
}

TEST_F(SceneFileTest, CheckAllListsEveryErrorOfEveryFile) {
    dir.write("scenes/Level.json", R"({"entities": [{"name": "A", "components": [{"type": "Nope"}]},
                                                   {"name": "B", "layer": -1}]})");
    // The scene does not place this template, so checkAll has to go through the templates by
    // itself. Its one fault and the two in the scene make three errors, with the scene's first.
    dir.write("templates/Broken.json", R"({"name": "T", "components": [{"type": "Tuned", "count": 1.5}]})");
    DataErrors errors = lib.checkAll();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[2].file, "templates/Broken.json");
    EXPECT_EQ(errors[2].place, "T, field Tuned.count");
}
