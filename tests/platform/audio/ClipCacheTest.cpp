// Clips are made when first asked for and kept on disk: what a second start reads, and what it does
// with a cache file it cannot trust.

#include "platform/audio/ClipCache.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ClipSynth.h"

#include <gtest/gtest.h>

#include "support/LogWarnings.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace tr {
namespace {

namespace fs = std::filesystem;

// Plays out game starts against a cache folder on disk and checks what the library reads, makes,
// stores and reports. The fixture writes one recipe to a temporary folder, and start() opens a new
// library on it, so two calls with the same cache folder act as a first and a later run. Expected
// samples are synthesized directly, past library and cache, and cache files are located with the
// key the library is expected to use. Warnings are read from captured log lines, which have to be
// cleared between starts when counted per start.
const char* const kBeep = R"({"parts": [{"type": "tone", "length": 0.1, "freq": 880}]})";

struct CacheFixture : ::testing::Test {
    // Members are initialized in declaration order, so root must stay above the two paths built
    // from it. The random suffix keeps parallel runs apart.
    fs::path root =
        fs::temp_directory_path() / ("trapride-clipcache-" + std::to_string(std::random_device{}()));
    fs::path sounds = root / "sounds";
    fs::path cache = root / "cache";
    test::LogWarnings log;
    // Refers into log, so log must be declared first, and clearing this empties the captured lines
    // themselves.
    std::vector<std::string>& warnings = log.lines;

    void SetUp() override {
        // The cache folder is not made here, so a test can tell when the library creates it.
        fs::create_directories(sounds);
        std::ofstream(sounds / "beep.json") << kBeep;
    }
    void TearDown() override { fs::remove_all(root); }

    // A fresh library on the cache folder, as a new start of the game makes.
    std::unique_ptr<ClipLibrary> start(const fs::path& cacheDir) {
        auto lib = std::make_unique<ClipLibrary>();
        lib->setCacheDir(cacheDir);
        // ASSERT_TRUE would not compile here, since its early return gives no value.
        EXPECT_TRUE(lib->loadDirectory(sounds).empty());
        return lib;
    }
    std::vector<float> fresh() { return ClipSynth().fromJson(kBeep, "beep.json").value->samples(); }
    // The key comes from kBeep, so this keeps naming the first recipe's file even after beep.json
    // is rewritten.
    fs::path cacheFile() {
        return ClipCache(cache).fileFor("beep", ClipCache::key(kBeep, AudioClip::defaultSampleRate));
    }
};

TEST_F(CacheFixture, LoadingMakesNothingUntilAClipIsAskedFor) {
    auto lib = start(cache);
    const AudioClip* beep = lib->find("beep");
    ASSERT_NE(beep, nullptr);
    // Everything a scene or a headless run needs is there without the samples.
    EXPECT_NEAR(beep->duration(), 0.1, 1e-3);
    EXPECT_FALSE(beep->empty());
    EXPECT_FALSE(beep->ready());
    EXPECT_EQ(lib->pending(), 1u);
    EXPECT_FALSE(fs::exists(cache));

    // Asking for the samples is what makes and stores the clip, so the checks below have to follow
    // it.
    EXPECT_EQ(beep->samples(), fresh());
    EXPECT_TRUE(beep->ready());
    EXPECT_EQ(lib->pending(), 0u);
    EXPECT_TRUE(fs::exists(cacheFile()));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(CacheFixture, ASecondStartReadsTheStoredClip) {
    // Stored samples that synthesis would never make prove the second start read them.
    std::vector<float> stored(fresh().size(), 0.25f);
    ASSERT_TRUE(ClipCache(cache).store("beep", ClipCache::key(kBeep, AudioClip::defaultSampleRate), stored));
    auto lib = start(cache);
    EXPECT_EQ(lib->find("beep")->samples(), stored);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(CacheFixture, KeyFollowsTheRecipeTheRateAndTheSynthesizer) {
    const std::uint64_t k = ClipCache::key(kBeep, 44100);
    EXPECT_EQ(k, ClipCache::key(kBeep, 44100));
    // One trailing space changes the key: it follows the recipe's text, not its meaning.
    EXPECT_NE(k, ClipCache::key(std::string(kBeep) + " ", 44100));
    EXPECT_NE(k, ClipCache::key(kBeep, 48000));
    // An edited recipe is a new key: its old file is not used and is cleared away when the new
    // one is kept.
    {
        auto lib = start(cache);
        lib->prepareAll();
    }
    const fs::path old = cacheFile();
    ASSERT_TRUE(fs::exists(old));
    std::ofstream(sounds / "beep.json") << R"({"parts": [{"type": "tone", "length": 0.2, "freq": 440}]})";
    auto lib = start(cache);
    // This call makes and stores the new clip, so it must come before the check that the old file
    // is gone. 0.2 s at 44100 Hz is 8820 samples.
    EXPECT_NEAR(lib->find("beep")->samples().size(), 0.2 * 44100, 2);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(CacheFixture, ABadFileIsReportedIgnoredAndReplaced) {
    struct Case {
        const char* what;
        void (*spoil)(const fs::path&);
    };
    const Case cases[] = {
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
        {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }},
        {"header only", [](const fs::path& f) { fs::resize_file(f, 32); }},
        {"extra bytes", [](const fs::path& f) { std::ofstream(f, std::ios::app | std::ios::binary) << "x"; }},
        {"not a clip",
         [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(4000, 'z'); }},
        {"a named pipe", // would wait for a writer forever
         [](const fs::path& f) {
             // mkfifo fails on a path that exists, so the regular file goes first.
             fs::remove(f);
             ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0);
         }},
        {"a sample changed",
         [](const fs::path& f) {
             // Opening for both reading and writing keeps the contents. One byte changes while the
             // size stays the same, so a length check alone cannot notice.
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(1000);
             io.put('\x7f');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils a file written in its own pass, not one left by the case before.
        fs::remove_all(cache);
        start(cache)->prepareAll();
        ASSERT_TRUE(fs::exists(cacheFile()));
        c.spoil(cacheFile());
        warnings.clear();
        auto lib = start(cache);
        EXPECT_EQ(lib->find("beep")->samples(), fresh());
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(cacheFile().filename().string()), std::string::npos) << warnings[0];
        // Made again and kept: the next start trusts it.
        warnings.clear();
        EXPECT_EQ(start(cache)->find("beep")->samples(), fresh());
        EXPECT_TRUE(warnings.empty());
    }
}

TEST_F(CacheFixture, AFolderThatCannotBeWrittenCostsOnlyTheCache) {
    // A regular file in the middle of the path makes creating the folder fail even for a user whom
    // permission bits do not stop.
    std::ofstream(root / "blocked") << "a file where the folder should be";
    auto lib = start(root / "blocked" / "clips");
    EXPECT_EQ(lib->find("beep")->samples(), fresh());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot keep clips"), std::string::npos) << warnings[0];
}

TEST_F(CacheFixture, ARecipeThatTurnsOutSilentIsReportedWhenMade) {
    // Zero gain passes loading, as start() checks, so the silence only shows once the samples are
    // made.
    std::ofstream(sounds / "hush.json")
        << R"({"parts": [{"type": "tone", "length": 0.1, "freq": 440, "gain": 0}]})";
    auto lib = start(cache);
    const AudioClip* hush = lib->find("hush");
    ASSERT_NE(hush, nullptr);
    EXPECT_TRUE(hush->samples().empty());
    const std::vector<DataError> errors = lib->prepareAll();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("silence"), std::string::npos);
    EXPECT_FALSE(fs::exists(ClipCache(cache).fileFor("hush", 0)));
}

TEST_F(CacheFixture, PrepareMakesAtLeastOneClipAndStopsWhenDone) {
    std::ofstream(sounds / "boop.json") << R"({"parts": [{"type": "tone", "length": 0.1, "freq": 440}]})";
    auto lib = start({});
    EXPECT_EQ(lib->pending(), 2u);
    // The budget is far too short for a clip, yet one is made, so repeated calls get on. True
    // means clips are still pending.
    EXPECT_TRUE(lib->prepare(1e-9));
    EXPECT_EQ(lib->pending(), 1u);
    EXPECT_FALSE(lib->prepare(10.0));
    EXPECT_EQ(lib->pending(), 0u);
    EXPECT_FALSE(lib->prepare(10.0));
}

} // namespace
} // namespace tr
