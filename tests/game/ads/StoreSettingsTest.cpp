// The store address comes from a settings file the game does not control: only an https:// host
// and a plain application identifier get through, anything else falls back to the built-in value.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "game/ads/Constants.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"

using namespace tr;

namespace {

// Matches on a substring, so a caller can look for the telling part of a message whatever else the
// line holds. With nothing captured the result is false.
bool logMentions(const std::string& text) {
    for (const std::string& line : Log::get().captured())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// The remote settings are shared between tests, so TearDown parses an empty object to keep one
// test's store values out of the next.
struct StoreSettingsTest : ::testing::Test {
    void SetUp() override { Log::get().setCapture(true); }
    void TearDown() override {
        Services::remote().parse("{}", "none");
        Log::get().setCapture(false);
    }
};

TEST_F(StoreSettingsTest, OnlyAnHttpsHostAndAPlainIdentifierAreUsed) {
    struct Case {
        std::string host, id;
        bool hostKept, idKept;
    };
    // The explicit length keeps the zero byte inside the string: 12 characters of identifier, the
    // zero, then 5 more make 18. Without it the string would end at the zero and be a plain
    // identifier.
    const std::string nul("com.trapride\0.evil", 18);
    // A row spoils at most one of the two values, so it also shows that a rejected host leaves the
    // identifier in use and the other way round.
    const std::vector<Case> cases = {
        {"https://shop.test", "org.example.ride", true, true},
        {"https://shop-2.example.com:8443/", "org.example_ride-1", true, true},
        {"http://shop.test", "ok.id", false, true},
        {"file:///etc/passwd", "ok.id", false, true},
        {"javascript:alert(1)", "ok.id", false, true},
        {"https://shop.test\ntrace open-url https://fake", "ok.id", false, true},
        {"https://user@shop.test", "ok.id", false, true},
        {"https://shop.test/elsewhere?x=", "ok.id", false, true},
        {"https://", "ok.id", false, true},
        {"https://shop.test", nul, true, false},
        {"https://shop.test", "a&b=c", true, false},
        {"https://shop.test", "id\ntrace store x 1", true, false},
        {"https://shop.test", "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host + " | " + c.id);
        // Going through dump() escapes the line breaks and the zero byte, so the settings text
        // stays valid JSON and the parse below succeeds.
        nlohmann::json settings = {{"storeHost", c.host}, {"applicationId", c.id}};
        ASSERT_TRUE(Services::remote().parse(settings.dump(), "remote-settings.json"));
        // Cleared between the parse and the constructor, so that the messages looked for below
        // come from building Constants and not from an earlier row.
        Log::get().clearCaptured();
        Constants constants;
        // A kept host is expected without its trailing slashes: the one ending in ":8443/" comes
        // out ending in ":8443". For a rejected host the trimmed text goes unused.
        std::string host = c.host;
        while (!host.empty() && host.back() == '/') host.pop_back();
        EXPECT_EQ(constants.StoreHost, c.hostKept ? host : std::string(Constants::defaultStoreHost));
        EXPECT_EQ(constants.ApplicationId, c.idKept ? c.id : std::string(Constants::defaultApplicationId));
        // Compared both ways: a rejected value must be logged, and a kept one must not be.
        EXPECT_EQ(logMentions("\"storeHost\" is not a valid"), !c.hostKept);
        EXPECT_EQ(logMentions("\"applicationId\" is not a valid"), !c.idKept);
    }
}

} // namespace
