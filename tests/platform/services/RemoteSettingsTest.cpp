/*
 * Checks how settings are read from JSON and how bad input is handled. Typed accessors return the
 * stored value when it fits the asked type and the caller's fallback otherwise. Loading treats an
 * absent file as an empty set, drops everything on a syntax error, and drops single keys whose
 * value is of no usable kind. Warnings are collected by a LogWarnings object that has to exist
 * before the call under test.
 */
#include "platform/services/RemoteSettings.h"

#include "platform/services/ScratchDir.h"
#include "support/LogWarnings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace tr {
namespace {

using ::testing::HasSubstr;

TEST(RemoteSettingsTest, EachAccessorReadsItsOwnTypeAndFallsBackOtherwise) {
    RemoteSettings settings;
    test::LogWarnings log;
    ASSERT_TRUE(settings.parse(R"({"storeHost": "store.example", "interstitialEvery": 3, "bloodScale": 0.5,
                                   "showRateUs": true, "huge": 5000000000, "far": 1e300})",
                               "settings.json"));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(settings.size(), 6u);

    EXPECT_EQ(settings.getString("storeHost", "x"), "store.example");
    EXPECT_EQ(settings.getInt("interstitialEvery", 0), 3);
    EXPECT_FLOAT_EQ(settings.getFloat("bloodScale", 1.f), 0.5f);
    // A whole number may be read as a float, but 0.5 may not be read as an int, since that would
    // lose the fraction.
    EXPECT_FLOAT_EQ(settings.getFloat("interstitialEvery", 0.f), 3.f);
    EXPECT_TRUE(settings.getBool("showRateUs", false));

    // A value of another type is as good as absent: no silent truncation or conversion.
    EXPECT_EQ(settings.getInt("bloodScale", 7), 7);
    EXPECT_EQ(settings.getInt("storeHost", 7), 7);
    // 5000000000 is above the largest 32-bit int, 2147483647, and 1e300 is above the largest
    // float, about 3.4e38. Both count as absent.
    EXPECT_EQ(settings.getInt("huge", 7), 7);
    EXPECT_FLOAT_EQ(settings.getFloat("far", 2.f), 2.f);
    EXPECT_FALSE(settings.getBool("interstitialEvery", false));
    EXPECT_EQ(settings.getString("showRateUs", "no"), "no");
    EXPECT_FALSE(settings.has("absent"));
    EXPECT_EQ(settings.getInt("absent", -1), -1);
}

TEST(RemoteSettingsTest, MissingFileMeansNoSettingsAndNoWarning) {
    test::ScratchDir dir;
    RemoteSettings settings;
    // Something is loaded first, so the size of 0 below proves that loading an absent file clears
    // the old settings.
    settings.parse(R"({"a": 1})", "old.json");
    test::LogWarnings log;
    EXPECT_TRUE(settings.load(dir / "absent.json"));
    EXPECT_EQ(settings.size(), 0u);
    EXPECT_TRUE(log.lines.empty());
}

TEST(RemoteSettingsTest, BrokenFileWarnsWithFileAndPlace) {
    struct Case {
        std::string content;
        std::vector<std::string> inWarning;
        std::size_t kept; // settings that survive
    };
    // In the second case the parser takes the t at column 10 for the start of `true` and fails at
    // the a in column 12. A syntax error keeps nothing, not even the valid "a" before it; a null
    // or array value costs just its own key.
    const std::vector<Case> cases = {
        {"{\n  \"a\": 1,\n  \"b\": \n}", {"line 4, column 1"}, 0},
        {"{\"a\": 1} trailing", {"line 1, column 12: syntax error"}, 0},
        {"[1, 2]", {"not an object"}, 0},
        {"{\"a\": 1, \"b\": null, \"c\": [1]}", {"key \"b\": null", "key \"c\": array"}, 1},
    };
    test::ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const auto file = dir / "remote-settings.json";
        test::writeFile(file, c.content);
        test::LogWarnings log;
        const std::vector<std::string>& warnings = log.lines;
        RemoteSettings settings;
        // The load reports failure even when some settings survive, as in the last case, where "a"
        // is kept.
        EXPECT_FALSE(settings.load(file));
        EXPECT_EQ(settings.size(), c.kept);
        // Equal counts mean one warning per bad key, in the order of the list.
        ASSERT_EQ(warnings.size(), c.inWarning.size());
        for (std::size_t i = 0; i < warnings.size(); ++i) {
            EXPECT_THAT(warnings[i], HasSubstr(file.string()));
            EXPECT_THAT(warnings[i], HasSubstr(c.inWarning[i]));
        }
    }
}

} // namespace
} // namespace tr
