// The simulated ad network: results come back later (never from inside show), forced readiness
// and results win over what happens on screen, and a window's ad holds game time while it is up.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/AdOverlay.h"
#include "platform/services/AdService.h"
#include "platform/services/Services.h"

using namespace tr;

namespace {

// `ads` is the fixture's own service, apart from the one behind Services::ads(). Results are
// collected in order of arrival, so a test can check both how many came and when.
struct AdServiceTest : ::testing::Test {
    Engine engine;
    AdService ads;
    std::vector<AdResult> results;
    void SetUp() override {
        engine.newScene("T");
        Log::get().setTracing(true);
        Log::get().setCapture(true);
    }
    // The log is shared by the whole process, so capture and tracing are switched off again for
    // the tests that follow.
    void TearDown() override {
        ads.reset();
        Log::get().setCapture(false);
        Log::get().setTracing(false);
    }
    // The callback writes into the fixture, so a result that came too early would show in
    // `results` as soon as show() returns.
    void showVideo() {
        AdService::ShowOptions o;
        o.resultCallback = [this](AdResult r) { results.push_back(r); };
        ads.show(AdService::rewardedPlacement, std::move(o));
    }
    // The service is updated before the engine in every turn, so the engine's frame already sees a
    // hold or release made by that update.
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) {
            ads.update(&engine, dt);
            engine.frame(dt);
        }
    }
};

} // namespace

TEST_F(AdServiceTest, HeadlessVideoEndsOnTheNextUpdateWithTheForcedResult) {
    struct Case {
        std::optional<RewardedForce> force;
        AdResult want;
        const char* trace;
    };
    // With nothing forced the video counts as finished, the same as when Finished is forced.
    const Case cases[] = {
        {std::nullopt, AdResult::Finished, "trace ad rewarded finished"},
        {RewardedForce::Finished, AdResult::Finished, "trace ad rewarded finished"},
        {RewardedForce::Skipped, AdResult::Skipped, "trace ad rewarded skipped"},
        {RewardedForce::Failed, AdResult::Failed, "trace ad rewarded failed"},
    };
    // Two cases expect the same trace line, so service, results and captured log are cleared every
    // time; otherwise the count of 1 would fail on the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        ads.reset();
        results.clear();
        Log::get().clearCaptured();
        ads.forceRewarded(c.force);
        ASSERT_TRUE(ads.isReady(AdService::rewardedPlacement));
        showVideo();
        EXPECT_TRUE(results.empty()) << "the result must not arrive inside show()";
        // One short update is enough: without a window the video has no running time to wait for.
        ads.update(&engine, 1.f / 60);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.want);
        EXPECT_EQ(Log::get().count(c.trace), 1);
        EXPECT_FALSE(ads.isShowing());
        EXPECT_FALSE(engine.suspended());
    }
}

TEST_F(AdServiceTest, ForcedReadinessAndUnknownPlacements) {
    EXPECT_TRUE(ads.isReady());
    ads.forceInterstitial(false);
    EXPECT_FALSE(ads.isReady());
    ads.show(); // a careless caller: nothing shows
    EXPECT_FALSE(Log::get().contains("trace ad interstitial shown"));

    ads.forceRewarded(RewardedForce::NotReady);
    EXPECT_FALSE(ads.isReady(AdService::rewardedPlacement));
    // The trace is there before any show is tried, so a script can tell a refused ad from one that
    // was never asked for.
    EXPECT_TRUE(Log::get().contains("trace ad rewarded not-ready"));
    EXPECT_FALSE(ads.isReady("banner"));

    // Showing what is not ready is answered with a failure, later, like a real network.
    showVideo();
    EXPECT_TRUE(results.empty());
    // A step of 0 seconds still delivers the failure: it waits for the next update, not for time
    // to pass.
    ads.update(&engine, 0.f);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], AdResult::Failed);
}

TEST_F(AdServiceTest, WindowedVideoHoldsGameTimeUntilItEndsOrIsSkipped) {
    ads.setWindowed(true);
    // Lets the clock run first, so the later comparison is with a time that has moved on from the
    // start.
    frames(6, 0.5f);
    const double before = engine.time().time;
    showVideo();
    // The hold begins inside show(), before any update, so no frame of game time slips by under
    // the ad.
    EXPECT_TRUE(engine.suspended());
    frames(4, 0.5f); // 2 s of a 6 s video
    EXPECT_DOUBLE_EQ(engine.time().time, before) << "game time stands still while the ad is up";
    // Closing delivers the result at once, with no update in between, unlike show(), which never
    // answers from inside.
    ads.closeByPlayer();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], AdResult::Skipped);
    EXPECT_FALSE(engine.suspended());
    frames(2, 0.5f);
    // Two frames of 0.5 s add exactly 1 s: the 2 s spent under the ad are not caught up
    // afterwards.
    EXPECT_DOUBLE_EQ(engine.time().time, before + 1.0);

    showVideo(); // watched to the end this time
    // The number of frames that fill the video, plus one to pass its end: 6 / 0.5 + 1 = 13 frames,
    // or 6.5 s.
    frames(int(AdService::videoSeconds / 0.5f) + 1, 0.5f);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1], AdResult::Finished);

    ads.forceRewarded(RewardedForce::Skipped); // forced: whatever the player does
    showVideo();
    // The video runs to its end as before, yet the result is Skipped, because the forced value
    // wins over what was watched.
    frames(int(AdService::videoSeconds / 0.5f) + 1, 0.5f);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[2], AdResult::Skipped);
}

TEST_F(AdServiceTest, WindowedInterstitialClosesByItselfOrOnClick) {
    ads.setWindowed(true);
    ads.show();
    EXPECT_EQ(Log::get().count("trace ad interstitial shown"), 1);
    EXPECT_TRUE(ads.isShowing());
    EXPECT_TRUE(engine.suspended());
    // Nobody clicks here: the frames outlast the interstitial by a step, and it must close and
    // release the game by itself.
    frames(int(AdService::interstitialSeconds / 0.5f) + 1, 0.5f);
    EXPECT_FALSE(ads.isShowing());
    EXPECT_FALSE(engine.suspended());

    // The same service must be able to show again after an ad has closed by itself, this time
    // ended early by the player.
    ads.show();
    frames(1, 0.5f);
    ads.closeByPlayer();
    EXPECT_FALSE(ads.isShowing());
    EXPECT_FALSE(engine.suspended());
    EXPECT_TRUE(results.empty()) << "an interstitial reports no result";
}

TEST_F(AdServiceTest, OnScreenAClickClosesAnInterstitialButAVideoOnlyByItsSkipButton) {
    const glm::vec2 screen{1280, 720};
    // skipButton() fills in the corner and size for this screen. The press below goes to the
    // corner plus half the size, the button's middle, so the test holds wherever the layout puts
    // it.
    glm::vec2 skipAt, skipSize;
    AdOverlay::skipButton(screen, skipAt, skipSize);
    Services::ads().setWindowed(true);

    // The overlay works on the service the game uses.
    AdService& live = Services::ads();
    AdService::ShowOptions o;
    o.resultCallback = [this](AdResult r) { results.push_back(r); };
    live.show(AdService::rewardedPlacement, std::move(o));
    // The return value says whether the ad took the press. It is true even where the press has no
    // effect on the video, so the tap must not be passed on.
    EXPECT_TRUE(AdOverlay::press({100, 100}, screen)) << "the game underneath gets nothing";
    EXPECT_TRUE(live.isShowing()) << "a tap on the video is not a skip";
    EXPECT_TRUE(AdOverlay::press(skipAt + skipSize * 0.5f, screen));
    EXPECT_FALSE(live.isShowing());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], AdResult::Skipped);

    live.show();
    // The very point that did nothing to the video closes the interstitial.
    EXPECT_TRUE(AdOverlay::press({100, 100}, screen));
    EXPECT_FALSE(live.isShowing());
    EXPECT_FALSE(AdOverlay::press({100, 100}, screen)) << "with no ad up the press belongs to the game";
    // This service outlives the test, so it is reset here by hand; TearDown resets the fixture's
    // own one.
    live.reset();
}
