// The ads manager: the interstitial interval in game time, the one manager of a run, and the
// store page of the rating button.
#include <gtest/gtest.h>

#include "game/ads/AdsManager.h"
#include "game/ads/Rate_Control.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/AssetLibrary.h"
#include "platform/services/AdFrameSystem.h"
#include "platform/services/Services.h"
#include "support/TempAssets.h"

using namespace tr;

namespace {

struct AdsManagerTest : ::testing::Test {
    Engine engine;
    AdFrameSystem adFrames;
    void SetUp() override {
        engine.addSystem(&adFrames);
        AdsManager::instance.reset();
        Services::ads().reset();
        Log::get().setTracing(true);
        Log::get().setCapture(true);
    }
    void TearDown() override {
        Services::ads().reset();
        Services::remote().parse("{}", "none");
        Log::get().setCapture(false);
        Log::get().setTracing(false);
    }
    /// Runs frames of at most half a second until game time has reached `t`. The clock adds up
    /// float frame times, so a last sliver of a frame may be needed to get there.
    void runUntil(double t) {
        while (engine.time().time < t) {
            const double left = t - engine.time().time;
            engine.frame(left > 1e-6 ? float(std::min(0.5, left)) : 1e-6f);
        }
    }
};

} // namespace

TEST_F(AdsManagerTest, InterstitialsKeepTheirIntervalEvenWhenNoAdWasReady) {
    Entity* e = engine.newScene("Menu").createEntity("AdsControl");
    auto* ads = e->add<AdsManager>();
    engine.frame(0.f);
    ASSERT_EQ(AdsManager::instance.get(), ads);

    struct Step {
        double at;
        bool ready;
        bool shown;
        float lastAfter;
    };
    const Step steps[] = {
        {19.9, true, false, 0.f},   // the first request waits for 20 s after the program started
        {20.0, false, false, 20.f}, // passes the interval, but there is no ad ...
        {39.9, true, false, 20.f},  // ... and still holds the next one off
        {40.0, true, true, 40.f},   {50.0, true, false, 40.f}, // a victory 10 s after a shown ad
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        runUntil(s.at);
        Services::ads().forceInterstitial(s.ready);
        Log::get().clearCaptured();
        ads->ShowDefaultAd();
        EXPECT_EQ(Log::get().contains("trace ad interstitial shown"), s.shown);
        EXPECT_FLOAT_EQ(ads->lastTime_Popup, s.lastAfter);
        EXPECT_EQ(Log::get().contains("Ads not ready for default placement"),
                  !s.ready && s.lastAfter == float(s.at));
    }
}

TEST_F(AdsManagerTest, RewardedVideoNotReadyIsLoggedByPlacementName) {
    auto* ads = engine.newScene("L").createEntity("AdsControl")->add<AdsManager>();
    engine.frame(0.f);
    Services::ads().forceRewarded(RewardedForce::NotReady);
    ads->ShowRewardedAd();
    EXPECT_TRUE(Log::get().contains("Ads not ready for placement 'rewardedVideo'"));
    Services::ads().forceRewarded(RewardedForce::Skipped);
    ads->ShowRewardedAd();
    EXPECT_FALSE(Log::get().contains("The ad was skipped before reaching the end."));
    engine.frame(0.02f); // the result arrives with the next frame
    EXPECT_TRUE(Log::get().contains("The ad was skipped before reaching the end."));
    EXPECT_EQ(ads->lastTime_Popup, 0.f) << "the rewarded video has no interval";
}

TEST_F(AdsManagerTest, TheFirstManagerSurvivesSceneChangesAndLaterCopiesDestroyThemselves) {
    test::TempDir dir;
    dir.write("build.json", R"({"scenes": ["One", "Two"], "tags": []})");
    dir.write("templates/AdsControl.json",
              R"({"name": "AdsControl", "components": [{"type": "AdsManager"}]})");
    dir.write("scenes/One.json", R"({"entities": [{"template": "AdsControl"}]})");
    dir.write("scenes/Two.json", R"({"entities": [{"template": "AdsControl"}, {"name": "Other"}]})");
    AssetLibrary lib;
    DataErrors errors;
    ASSERT_TRUE(lib.open(dir.str(), errors));
    engine.setAssets(&lib);

    ASSERT_TRUE(engine.loadSceneNow("One"));
    engine.frame(0.02f);
    AdsManager* first = AdsManager::instance.get();
    ASSERT_NE(first, nullptr);
    first->lastTime_Popup = 7.f;

    ASSERT_TRUE(engine.loadScene("Two"));
    engine.frame(0.02f);
    engine.frame(0.02f);
    ASSERT_EQ(engine.activeScene()->name(), "Two");
    EXPECT_EQ(AdsManager::instance.get(), first);
    EXPECT_FLOAT_EQ(first->lastTime_Popup, 7.f);
    EXPECT_EQ(engine.activeScene()->find("AdsControl", true), nullptr) << "the copy in scene Two is gone";
    EXPECT_NE(engine.persistentScene().find("AdsControl"), nullptr);
}

TEST_F(AdsManagerTest, RatingOpensTheStorePageOfTheConfiguredStoreAndApplication) {
    Services::remote().parse(R"({"storeHost": "https://shop.test/", "applicationId": "org.example.ride"})",
                             "remote");
    auto* rate = engine.newScene("Menu").createEntity("Rate")->add<Rate_Control>();
    Services::urls().clear();
    rate->btnRate();
    ASSERT_EQ(Services::urls().opened().size(), 1u);
    EXPECT_EQ(Services::urls().opened()[0], "https://shop.test/store/apps/details?id=org.example.ride");
    EXPECT_TRUE(
        Log::get().contains("trace open-url https://shop.test/store/apps/details?id=org.example.ride"));
}
