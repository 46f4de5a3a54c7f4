// `--check` on level scenes: a level without a finish area, without a container for severed parts,
// without a rider, or with two siblings of one name is a data error naming the file and the place.
#include <gtest/gtest.h>

#include "platform/data/AssetLibrary.h"
#include "support/TempAssets.h"

using namespace tr;

namespace {

// A complete small level: rider, container, finish area with its trigger.
const std::string kRider = R"({"name": "Rider", "tag": "Player"})";
// Only the tag makes this the container: without it the check reports that nothing is tagged
// "Finish", so the name Body_out is free.
const std::string kOut = R"({"name": "Body_out", "tag": "Finish"})";
const std::string kFinish = R"({"name": "FinishArea", "components": [
    {"type": "BoxCollider", "size": [2, 8], "isTrigger": true}, {"type": "Victory_Trigger"}]})";

// Builds a one-scene project in a temporary directory and returns what checkAll finds in it.
// `entities` is pasted between the array brackets as it stands, so it must be a comma-separated
// list of JSON objects, or empty for a scene with none. The scene name matters as much as the
// content, since it decides which rules apply.
DataErrors check(const std::string& sceneName, const std::string& entities) {
    test::TempDir dir;
    dir.write("build.json", R"({"scenes": [")" + sceneName + R"("], "tags": ["Player", "Finish"]})");
    dir.write("scenes/" + sceneName + ".json", R"({"entities": [)" + entities + "]}");
    AssetLibrary lib;
    DataErrors errors;
    // Opening must succeed even for a broken level: the rules are applied by checkAll, and only
    // its errors are returned.
    EXPECT_TRUE(lib.open(dir.str(), errors));
    return lib.checkAll();
}

} // namespace

TEST(LevelRules, EachMissingPieceOfALevelIsReportedWithItsPlace) {
    struct Case {
        const char* what;
        std::string scene;
        std::string entities;
        // Compared by index, so a case with several errors lists them in the order the check
        // reports them.
        std::vector<std::pair<std::string, std::string>> errors; // place, part of the message
    };
    const std::string full = kRider + "," + kOut + "," + kFinish;
    // The place is the parent whose children are at fault, "(top)" for the roots. A name is
    // reported once however often it repeats: the three "Bar" entities under Lift/Cage give one
    // error, not two.
    const std::vector<Case> cases = {
        {"a complete level", "World1_Level4", full, {}},
        {"no finish area",
         "World1_Level4",
         kRider + "," + kOut,
         {{"(top)", "no entity has a Victory_Trigger"}}},
        {"a finish nobody can enter",
         "World2_Level1",
         kRider + "," + kOut + R"(, {"name": "FinishArea", "components": [{"type": "BoxCollider"},
              {"type": "Victory_Trigger"}]})",
         {{"FinishArea", "without a trigger collider"}}},
        {"no container for severed parts",
         "World1_Level4",
         kRider + "," + kFinish,
         {{"(top)", "tagged \"Finish\""}}},
        {"no rider", "World3_Level12", kOut + "," + kFinish, {{"(top)", "no entity is tagged \"Player\""}}},
        {"two roots of one name",
         "World1_Level4",
         full + R"(, {"name": "Saw"}, {"name": "Saw"})",
         {{"(top)", "two entities named \"Saw\""}}},
        {"two children of one name, deep down",
         "World1_Level4",
         full +
             R"(, {"name": "Lift", "children": [{"name": "Cage", "children": [{"name": "Bar"}, {"name": "Bar"},
              {"name": "Bar"}]}]})",
         {{"Lift/Cage", "two entities named \"Bar\""}}},
        {"an empty level",
         "World4_Level1",
         "",
         {{"(top)", "Victory_Trigger"}, {"(top)", "\"Finish\""}, {"(top)", "\"Player\""}}},
        {"a motorbike track: its rider loses no parts, so no container",
         "Bike_Track3",
         kRider + "," + kFinish,
         {}},
        {"a motorbike track with no rider",
         "Bike_Track3",
         kFinish,
         {{"(top)", "no entity is tagged \"Player\""}}},
        {"not a level: nothing is required", "Sandbox", R"({"name": "A"}, {"name": "A"})", {}},
        {"not a level name either", "World1_Level4b", "", {}},
    };
    for (const Case& c : cases) {
        DataErrors errors = check(c.scene, c.entities);
        // The sizes must match before the loop below, which uses one index for both lists. A
        // mismatch ends the whole test, so the remaining cases do not run.
        ASSERT_EQ(errors.size(), c.errors.size())
            << c.what << (errors.empty() ? "" : ": " + errors[0].text());
        for (std::size_t i = 0; i < errors.size(); ++i) {
            EXPECT_EQ(errors[i].file, "scenes/" + c.scene + ".json") << c.what;
            EXPECT_EQ(errors[i].place, c.errors[i].first) << c.what;
            // Only a part of the message is compared, so its wording may change around that part.
            EXPECT_NE(errors[i].message.find(c.errors[i].second), std::string::npos)
                << c.what << ": " << errors[i].text();
        }
    }
}
