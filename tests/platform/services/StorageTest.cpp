#include "platform/services/Storage.h"

#include "platform/services/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>
#include <vector>

namespace tr {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;
using ::testing::HasSubstr;

class StorageTest : public ::testing::Test {
protected:
    // A store on `dir` that records its warnings and trace calls.
    Storage makeStore() {
        Storage store;
        store.setWarningSink([this](const std::string& line) { warnings.push_back(line); });
        store.setTraceHook([this](const std::string& key, int value) { traced.emplace_back(key, value); });
        return store;
    }

    std::vector<fs::path> filesIn(const fs::path& where) const {
        std::vector<fs::path> names;
        for (const auto& entry : fs::directory_iterator(where)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempDir temp;
    fs::path dir = temp / "data";
    std::vector<std::string> warnings;
    std::vector<std::pair<std::string, int>> traced;
};

TEST_F(StorageTest, ValuesSurviveReopenAndEverySetIsTraced) {
    const fs::path nested = temp / "not" / "yet" / "there";
    {
        Storage store = makeStore();
        ASSERT_TRUE(store.open(nested));
        EXPECT_TRUE(store.set("levelsUnlocked", 3));
        EXPECT_TRUE(store.set("coins", -7));
        EXPECT_TRUE(store.set("levelsUnlocked", 5));
        EXPECT_TRUE(store.set("levelsUnlocked", 5));
    }
    EXPECT_EQ(traced,
              (std::vector<std::pair<std::string, int>>{
                  {"levelsUnlocked", 3}, {"coins", -7}, {"levelsUnlocked", 5}, {"levelsUnlocked", 5}}));

    Storage reopened = makeStore();
    ASSERT_TRUE(reopened.open(nested));
    EXPECT_EQ(reopened.get("levelsUnlocked"), 5);
    EXPECT_EQ(reopened.get("coins", 99), -7);
    EXPECT_FALSE(reopened.has("missing"));
    EXPECT_EQ(reopened.get("missing", 42), 42);
    EXPECT_TRUE(warnings.empty()) << warnings.front();

    // The file is plain JSON that a person can read, and no temporary file is left behind.
    EXPECT_EQ(nlohmann::json::parse(readFile(nested / Storage::fileName)),
              nlohmann::json({{"coins", -7}, {"levelsUnlocked", 5}}));
    EXPECT_EQ(filesIn(nested), std::vector<fs::path>{Storage::fileName});
}

TEST_F(StorageTest, UnreadableFileIsKeptAsideAndTheStoreStartsFromDefaults) {
    struct Case {
        std::string content;
        std::string problem; // part of the warning
    };
    const std::vector<Case> cases = {
        {"{\"levelsUnlocked\": 4,", "line 1, column 22"},
        {"", "unexpected end of input"},
        {"[4, 5]", "not an object"},
        {"{\"levelsUnlocked\": 4, \"coins\": 1.5}", "\"coins\" is 1.5, not an integer"},
        {"{\"coins\": \"12\"}", "\"coins\" is \"12\", not an integer"},
        {"{\"coins\": true}", "not an integer"},
        {"{\"coins\": 3000000000}", "not an integer"},
        {"{\"coins\": -3000000000}", "not an integer"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("content: " + c.content);
        const fs::path caseDir = dir / std::to_string(n++);
        fs::create_directories(caseDir);
        writeFile(caseDir / Storage::fileName, c.content);
        warnings.clear();

        Storage store = makeStore();
        store.setClock(
            [] { return std::chrono::system_clock::from_time_t(1709647629); }); // 2024-03-05 14:07:09 UTC
        EXPECT_FALSE(store.open(caseDir));
        EXPECT_TRUE(store.values().empty());
        EXPECT_EQ(store.get("levelsUnlocked", 1), 1);

        const fs::path aside = caseDir / "progress.json.corrupt-20240305-140709";
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_THAT(warnings[0], HasSubstr((caseDir / Storage::fileName).string()));
        EXPECT_THAT(warnings[0], HasSubstr(c.problem));
        EXPECT_THAT(warnings[0], HasSubstr(aside.filename().string()));
        EXPECT_EQ(readFile(aside), c.content);

        // Playing on writes a fresh file and leaves the broken one alone.
        EXPECT_TRUE(store.set("levelsUnlocked", 2));
        Storage reopened;
        EXPECT_TRUE(reopened.open(caseDir));
        EXPECT_EQ(reopened.get("levelsUnlocked"), 2);
        EXPECT_EQ(readFile(aside), c.content);
    }
}

TEST_F(StorageTest, FilesKeptAsideInTheSameSecondAreNeverOverwritten) {
    const auto sameSecond = [] { return std::chrono::system_clock::from_time_t(1709647629); };
    for (const char* content : {"first broken", "second broken", "third broken"}) {
        fs::create_directories(dir);
        writeFile(dir / Storage::fileName, content);
        Storage store = makeStore();
        store.setClock(sameSecond);
        EXPECT_FALSE(store.open(dir));
    }
    EXPECT_EQ(filesIn(dir), (std::vector<fs::path>{"progress.json.corrupt-20240305-140709",
                                                   "progress.json.corrupt-20240305-140709-2",
                                                   "progress.json.corrupt-20240305-140709-3"}));
    EXPECT_EQ(readFile(dir / "progress.json.corrupt-20240305-140709"), "first broken");
    EXPECT_EQ(readFile(dir / "progress.json.corrupt-20240305-140709-2"), "second broken");
    EXPECT_EQ(readFile(dir / "progress.json.corrupt-20240305-140709-3"), "third broken");
}

TEST_F(StorageTest, CrashBeforeRenameKeepsTheOldValueAndTheLeftoverIsCleanedOnOpen) {
    const fs::path tempFile = dir / (std::string(Storage::fileName) + Storage::tempSuffix);
    {
        Storage store = makeStore();
        ASSERT_TRUE(store.open(dir));
        ASSERT_TRUE(store.set("levelsUnlocked", 2));
        store.setFailBeforeRename(true);
        EXPECT_FALSE(store.set("levelsUnlocked", 3));
        EXPECT_FALSE(store.set("coins", 10));
    }
    // The interrupted write got as far as a complete temporary file.
    ASSERT_TRUE(fs::exists(tempFile));
    EXPECT_EQ(nlohmann::json::parse(readFile(tempFile)),
              nlohmann::json({{"coins", 10}, {"levelsUnlocked", 3}}));
    EXPECT_TRUE(warnings.empty());

    Storage reopened = makeStore();
    EXPECT_TRUE(reopened.open(dir));
    EXPECT_EQ(reopened.get("levelsUnlocked"), 2);
    EXPECT_FALSE(reopened.has("coins"));
    EXPECT_FALSE(fs::exists(tempFile));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr(tempFile.string()));

    EXPECT_TRUE(reopened.set("levelsUnlocked", 4));
    Storage third;
    EXPECT_TRUE(third.open(dir));
    EXPECT_EQ(third.get("levelsUnlocked"), 4);
}

TEST_F(StorageTest, UnwritableDataDirectoryWarnsAndKeepsValuesInMemory) {
    // A regular file where the data directory should be: nothing below it can be created.
    writeFile(temp / "blocker", "not a directory");
    const fs::path impossible = temp / "blocker" / "data";

    Storage store = makeStore();
    EXPECT_FALSE(store.open(impossible));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr(impossible.string()));

    EXPECT_FALSE(store.set("levelsUnlocked", 6));
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_EQ(store.get("levelsUnlocked"), 6);
    EXPECT_EQ(traced, (std::vector<std::pair<std::string, int>>{{"levelsUnlocked", 6}}));
}

} // namespace
} // namespace tr
