/*
 * Checks that saved integers survive reopening, crashes and unusable files. A store is opened on a
 * directory, set() changes the value in memory and saves through a temporary file that is renamed
 * into place, and a second store opened on the same directory shows what really reached the disk.
 * Broken content is moved aside, while a file that cannot be read is left where it is and saving
 * stops. The fixture collects warnings and trace calls of the stores it makes, so a test can also
 * check what was reported.
 */
#include "platform/services/Storage.h"

#include "platform/services/ScratchDir.h"
#include "support/LogWarnings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>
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
    // A store on `dir` that records its trace calls; its warnings are in `warnings`.
    Storage makeStore() {
        Storage store;
        // The hook captures the fixture, so several stores made in one test add to the same list.
        store.setTraceHook([this](const std::string& key, int value) { traced.emplace_back(key, value); });
        return store;
    }

    std::vector<fs::path> filesIn(const fs::path& where) const {
        std::vector<fs::path> names;
        for (const auto& entry : fs::directory_iterator(where)) names.push_back(entry.path().filename());
        // A directory is listed in no fixed order, so names are sorted before they are compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Matches by prefix, because temporary names go on after the suffix with a process id and a
    // number.
    std::vector<fs::path> tempFilesIn(const fs::path& where) const {
        std::vector<fs::path> names;
        for (const fs::path& name : filesIn(where))
            if (name.string().rfind(std::string(Storage::fileName) + Storage::tempSuffix, 0) == 0)
                names.push_back(name);
        return names;
    }

    // The order of these members matters: `dir` is built from `temp`, and `warnings` refers into
    // `log`. `dir` itself is not created here; open() or the test does that.
    test::ScratchDir temp;
    fs::path dir = temp / "data";
    test::LogWarnings log;
    std::vector<std::string>& warnings = log.lines;
    std::vector<std::pair<std::string, int>> traced;
};

TEST_F(StorageTest, ValuesSurviveReopenAndEverySetIsTraced) {
    // Three levels that do not exist yet, so open() has to create the whole chain.
    const fs::path nested = temp / "not" / "yet" / "there";
    {
        Storage store = makeStore();
        ASSERT_TRUE(store.open(nested));
        EXPECT_TRUE(store.set("levelsUnlocked", 3));
        EXPECT_TRUE(store.set("coins", -7));
        EXPECT_TRUE(store.set("levelsUnlocked", 5));
        // Setting the value it already has is traced again, which is why the list below ends with
        // two equal entries.
        EXPECT_TRUE(store.set("levelsUnlocked", 5));
    }
    EXPECT_EQ(traced,
              (std::vector<std::pair<std::string, int>>{
                  {"levelsUnlocked", 3}, {"coins", -7}, {"levelsUnlocked", 5}, {"levelsUnlocked", 5}}));

    Storage reopened = makeStore();
    ASSERT_TRUE(reopened.open(nested));
    EXPECT_EQ(reopened.get("levelsUnlocked"), 5);
    // The fallback 99 must lose to the stored value, even a negative one.
    EXPECT_EQ(reopened.get("coins", 99), -7);
    EXPECT_FALSE(reopened.has("missing"));
    EXPECT_EQ(reopened.get("missing", 42), 42);
    EXPECT_TRUE(warnings.empty()) << warnings.front();

    // The file is plain JSON that a person can read, and no temporary file is left behind.
    EXPECT_EQ(nlohmann::json::parse(readFile(nested / Storage::fileName)),
              nlohmann::json({{"coins", -7}, {"levelsUnlocked", 5}}));
    EXPECT_EQ(filesIn(nested), std::vector<fs::path>{Storage::fileName});
}

TEST_F(StorageTest, CorruptFileIsKeptAsideAndTheStoreStartsFromDefaults) {
    struct Case {
        std::string content;
        std::string problem; // part of the warning
    };
    // The first text has 21 characters, so the missing rest is reported at column 22. One bad
    // value condemns the whole file: in the fourth case the valid 4 is dropped as well. The last
    // two numbers lie outside the 32-bit range of -2147483648 to 2147483647.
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
        // Every case has its own directory. With the clock fixed, a shared one would give later
        // files a numbered name instead of the plain one expected below.
        const fs::path caseDir = dir / std::to_string(n++);
        fs::create_directories(caseDir);
        writeFile(caseDir / Storage::fileName, c.content);
        warnings.clear();

        Storage store = makeStore();
        // The name of the file kept aside is made from this clock in UTC, so the expected name
        // does not depend on the time zone of the machine.
        store.setClock(
            [] { return std::chrono::system_clock::from_time_t(1709647629); }); // 2024-03-05 14:07:09 UTC
        // False reports that the saved data was not usable. The store still works: it is empty,
        // gives fallbacks and can save.
        EXPECT_FALSE(store.open(caseDir));
        EXPECT_TRUE(store.values().empty());
        EXPECT_EQ(store.get("levelsUnlocked", 1), 1);

        const fs::path aside = caseDir / "progress.json.corrupt-20240305-140709";
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_THAT(warnings[0], HasSubstr((caseDir / Storage::fileName).string()));
        EXPECT_THAT(warnings[0], HasSubstr(c.problem));
        EXPECT_THAT(warnings[0], HasSubstr(aside.filename().string()));
        // The text must be unchanged, so that whatever can still be rescued from it by hand is
        // there.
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
    // Every round finds the plain file name free again, because the open before it moved the
    // broken file away. The names kept aside then collide, and the second and third get -2 and -3.
    for (const char* content : {"first broken", "second broken", "third broken"}) {
        fs::create_directories(dir);
        writeFile(dir / Storage::fileName, content);
        Storage store = makeStore();
        store.setClock(sameSecond);
        EXPECT_FALSE(store.open(dir));
    }
    // The list also shows that opening alone writes no new progress.json.
    EXPECT_EQ(filesIn(dir), (std::vector<fs::path>{"progress.json.corrupt-20240305-140709",
                                                   "progress.json.corrupt-20240305-140709-2",
                                                   "progress.json.corrupt-20240305-140709-3"}));
    EXPECT_EQ(readFile(dir / "progress.json.corrupt-20240305-140709"), "first broken");
    EXPECT_EQ(readFile(dir / "progress.json.corrupt-20240305-140709-2"), "second broken");
    EXPECT_EQ(readFile(dir / "progress.json.corrupt-20240305-140709-3"), "third broken");
}

TEST_F(StorageTest, CrashBeforeRenameKeepsTheOldValueAndTheLeftoverIsCleanedOnOpen) {
    {
        Storage store = makeStore();
        ASSERT_TRUE(store.open(dir));
        ASSERT_TRUE(store.set("levelsUnlocked", 2));
        // Makes set() stop after the temporary file is written and before it replaces the real
        // one, as a crash at that moment would.
        store.setFailBeforeRename(true);
        EXPECT_FALSE(store.set("levelsUnlocked", 3));
    }
    // The interrupted write got as far as a complete temporary file.
    const std::vector<fs::path> left = tempFilesIn(dir);
    // The new value 3 is complete in the temporary file, while the real file still holds 2.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(readFile(dir / left[0])), nlohmann::json({{"levelsUnlocked", 3}}));
    EXPECT_TRUE(warnings.empty());

    // Opening must clear the leftover although the process that wrote it, this test, is still
    // running.
    Storage reopened = makeStore();
    EXPECT_TRUE(reopened.open(dir));
    EXPECT_EQ(reopened.get("levelsUnlocked"), 2);
    EXPECT_TRUE(tempFilesIn(dir).empty());
    // The cleaning is reported once, with the full path of the removed file.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr((dir / left[0]).string()));

    EXPECT_TRUE(reopened.set("levelsUnlocked", 4));
    Storage third;
    EXPECT_TRUE(third.open(dir));
    EXPECT_EQ(third.get("levelsUnlocked"), 4);
}

TEST_F(StorageTest, TwoGamesOnOneDirectoryNeverWriteIntoTheSameTemporaryFile) {
    Storage first = makeStore();
    Storage second = makeStore();
    // Both are opened before anything is written. Opening removes leftovers of this same process,
    // so a later open would take away the very file the test watches.
    ASSERT_TRUE(first.open(dir));
    ASSERT_TRUE(second.open(dir));
    // The first is caught between writing its temporary file and renaming it...
    first.setFailBeforeRename(true);
    EXPECT_FALSE(first.set("levelsUnlocked", 3));
    const std::vector<fs::path> pending = tempFilesIn(dir);
    ASSERT_EQ(pending.size(), 1u);
    // ...while the second saves: it must neither truncate nor move the first one's file.
    EXPECT_TRUE(second.set("coins", 9));
    // The same name is still there and nothing else: the second store used a temporary name of its
    // own and has already renamed it.
    EXPECT_EQ(tempFilesIn(dir), pending);
    EXPECT_EQ(nlohmann::json::parse(readFile(dir / pending[0])), nlohmann::json({{"levelsUnlocked", 3}}));
    // The saved file holds what the second store knew. It never saw the first one's 3, so that
    // value is not merged in.
    EXPECT_EQ(nlohmann::json::parse(readFile(dir / Storage::fileName)), nlohmann::json({{"coins", 9}}));
}

TEST_F(StorageTest, OnlyLeftoversOfProcessesThatAreGoneAreRemoved) {
    fs::create_directories(dir);
    // The names follow the pattern suffix, process id, number. The bare name without an id counts
    // as a leftover too.
    const std::string tmp = std::string(Storage::fileName) + Storage::tempSuffix;
    const std::string dead = tmp + ".2147483646.0"; // above any pid the kernel hands out
    // A file with our own id is removed as well: this store has saved nothing yet when it opens,
    // so it cannot be its own work in progress.
    const std::string mine = tmp + "." + std::to_string(::getpid()) + ".5";
    const std::string running = tmp + ".1.0"; // init is always there
    for (const std::string& name : {tmp, dead, mine, running}) writeFile(dir / name, "{}");

    Storage store = makeStore();
    EXPECT_TRUE(store.open(dir));
    EXPECT_EQ(tempFilesIn(dir), std::vector<fs::path>{running});
    // One warning for each of the three removed files and none for the one that stays.
    EXPECT_EQ(warnings.size(), 3u);
}

TEST_F(StorageTest, AFileThatCannotBeReadIsLeftInPlaceAndNothingIsWrittenOverIt) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* problem;
    };
    // Each entry puts something unreadable at the file's place. Opening a named pipe for reading
    // normally waits for a writer, so the store has to look at the kind of file first or the test
    // would hang.
    const std::vector<Case> cases = {
        {"a directory", [](const fs::path& p) { fs::create_directories(p / "inside"); },
         "is not a regular file"},
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "is not a regular file"},
        {"no permission",
         [](const fs::path& p) {
             writeFile(p, "{\"World1HighestLevel\": 3}");
             fs::permissions(p, fs::perms::none);
         },
         "Permission denied"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Permission bits do not stop root, so the case would not fail as expected. It is skipped
        // before a directory is made for it.
        if (std::string(c.what) == "no permission" && ::geteuid() == 0) continue; // root reads it anyway
        const fs::path caseDir = dir / std::to_string(n++);
        fs::create_directories(caseDir);
        const fs::path file = caseDir / Storage::fileName;
        c.make(file);
        const auto before = filesIn(caseDir);
        warnings.clear();

        Storage store = makeStore();
        // Unlike broken content, this is not moved aside, since its data may be good and just out
        // of reach. From here on saving is refused, so that it is not overwritten.
        EXPECT_FALSE(store.open(caseDir));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_THAT(warnings[0], HasSubstr(file.string()));
        EXPECT_THAT(warnings[0], HasSubstr(c.problem));
        EXPECT_THAT(warnings[0], HasSubstr("will not be saved"));

        // False means not saved, not rejected: the value is still taken into memory.
        EXPECT_FALSE(store.set("World1HighestLevel", 1));
        EXPECT_EQ(store.get("World1HighestLevel"), 1) << "the run goes on from memory";
        EXPECT_EQ(filesIn(caseDir), before) << "nothing moved aside, nothing written";
    }
}

TEST_F(StorageTest, UnwritableDataDirectoryWarnsAndKeepsValuesInMemory) {
    // A regular file where the data directory should be: nothing below it can be created.
    writeFile(temp / "blocker", "not a directory");
    // A path below a regular file cannot be created even by root, so this test needs no exception
    // like the one for permissions.
    const fs::path impossible = temp / "blocker" / "data";

    Storage store = makeStore();
    EXPECT_FALSE(store.open(impossible));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr(impossible.string()));

    EXPECT_FALSE(store.set("levelsUnlocked", 6));
    // The failed save adds its own warning to the one from open().
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_EQ(store.get("levelsUnlocked"), 6);
    // The trace records the change of value, whether or not it could be saved.
    EXPECT_EQ(traced, (std::vector<std::pair<std::string, int>>{{"levelsUnlocked", 6}}));
}

} // namespace
} // namespace tr
