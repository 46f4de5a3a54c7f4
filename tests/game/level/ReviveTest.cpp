// The revive after a death, on the real engine, real Box2D and the shipped revive canvas: the
// countdown, the rewarded video, dragging the marker, the fresh rider, and every way to the loss.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/Layers.h"
#include "game/ads/AdsManager.h"
#include "game/level/GameManager.h"
#include "game/level/GlobalValue.h"
#include "game/level/Revive_Manager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/AssetLibrary.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/AdFrameSystem.h"
#include "platform/services/Services.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/UiText.h"
#include "support/TempAssets.h"

using namespace tr;

namespace {

// Reads a file from the real assets directory, so the tests follow the canvas as it ships. A file
// that cannot be opened yields an empty string.
std::string shipped(const std::string& rel) {
    std::ifstream in(std::string(TRAPRIDE_ASSETS_DIR) + "/" + rel);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ReviveTest : ::testing::Test {
    test::TempDir dir;
    test::TempDir data;
    // Declared before the engine, and so destroyed after it: the engine is handed a pointer to
    // this library.
    AssetLibrary lib;
    Engine engine;
    AdFrameSystem adFrames;
    Log::Sink previousSink;
    static constexpr float kFrame = 0.02f;

    // Puts the process-wide state (log, blood setting, audio, ads, storage) into a known condition
    // first, because other tests in the same process may have changed it. Then the order is fixed:
    // files before the library opens, library and systems before the scene loads.
    void SetUp() override {
        previousSink = Log::get().setSink([](Log::Level, const std::string&) {});
        Log::get().setCapture(true);
        GlobalValue::isBlood = true;
        Audio::get().setListenerPaused(false);
        AdsManager::instance.reset();
        Services::ads().reset();
        ASSERT_TRUE(Services::storage().open(data.path()));

        dir.write("build.json", R"({"scenes": ["Level"], "tags": ["Player", "Finish", "BloodCreate"]})");
        // The canvas and the ads control are the shipped files; the other templates are cut down
        // to what a revive touches. Changing names inside the shipped canvas breaks the paths used
        // below.
        dir.write("templates/Level/ReviveCanvas.json", shipped("templates/Level/ReviveCanvas.json"));
        dir.write("templates/AdsControl.json", shipped("templates/AdsControl.json"));
        dir.write("templates/Blood_Create.json", R"({"name": "Blood_Create", "tag": "BloodCreate"})");
        dir.write("templates/BloodFx_impact_col.json", R"({"name": "BloodFx_impact_col"})");
        // The root carries the tag and the name, while the body sits on the Torso child. Tests
        // therefore look up the rider by tag and the camera follows Rider/Torso.
        dir.write("templates/Player/Rider.json", R"({"name": "Rider", "tag": "Player", "children": [
            {"name": "Torso", "layer": 8, "components": [{"type": "Body"}, {"type": "BoxCollider", "size": [0.5, 1]}]}]})");
        dir.write("scenes/Level.json", R"({"entities": [
          {"name": "Managers", "components": [{"type": "GameManager"},
            {"type": "MenuManager", "Panel_Victory": "Canvas/Panel_Victory", "Panel_Control": "Canvas/Panel_Control",
             "Panel_UI": "Canvas/Panel_UI", "Panel_Pause": "Canvas/Panel_Pause"},
            {"type": "GoToScene"}]},
          {"name": "Canvas", "children": [{"name": "Panel_UI"}, {"name": "Panel_Control"},
            {"name": "Panel_Pause", "active": false}, {"name": "Panel_Victory", "active": false}]},
          {"name": "Ground", "layer": 9, "position": [0, -0.5], "components": [{"type": "BoxCollider", "size": [60, 1]}]},
          {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "isMain": true},
            {"type": "CameraFollow1", "target": "Rider/Torso", "cameraSpeed": 50, "offset": -2}]},
          {"template": "Player/Rider", "position": [-3, 1]},
          {"name": "Body_out", "tag": "Finish", "children": [
            {"name": "ArmLower_L", "components": [{"type": "TriggerLogger"}]}]},
          {"template": "Level/ReviveCanvas"}
        ]})");
        DataErrors errors;
        ASSERT_TRUE(lib.open(dir.str(), errors)) << (errors.empty() ? "" : errors[0].text());
        engine.setAssets(&lib);
        PhysicsSystem::install(engine);
        engine.addSystem(&adFrames);
        std::string err;
        ASSERT_TRUE(engine.loadSceneNow("Level", &err)) << err;
        // Lets 25 frames pass, so that the scene has started and settled before a test ends the
        // ride.
        run(0.5);
    }
    // Undoes what outlives the fixture. Some tests leave the listener paused or blood switched
    // off, and the next suite would inherit both.
    void TearDown() override {
        PhysicsSystem::uninstall(engine);
        Services::ads().reset();
        Log::get().setCapture(false);
        Log::get().setSink(previousSink);
        Audio::get().setListenerPaused(false);
        GlobalValue::isBlood = true;
    }

    // Rounds to whole frames of 0.02 s, so 0.06 is 3 frames and 0.5 is 25. The seconds are frame
    // time: with the time scale at 0 the frames still run but the game does not advance.
    void run(double seconds) {
        for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i) engine.frame(kFrame);
    }
    Entity* find(const std::string& path) const { return engine.activeScene()->find(path, true); }
    // Asks for the whole chain of parents: a panel that is switched on itself still counts as
    // hidden when the canvas above it is off.
    bool shown(const std::string& path) const { return find(path)->activeInHierarchy(); }
    std::string count() const {
        return find("ReviveCanvas/Canvas/Panel_Revive/Card/Ring/Count")->get<UiText>()->text;
    }
    Revive_Manager& revive() const { return *Revive_Manager::instance.get(); }
    GameManager& gm() const { return *GameManager::instance.get(); }
    // The loss has no panel of its own here; it is shown on the pause panel.
    bool lossShown() const { return find("Canvas/Panel_Pause")->activeSelf(); }
    /// A press, a drag and a release of the pointer in world metres, through the engine's router.
    void drag(PointerRouter& router, glm::vec2 from, glm::vec2 to) {
        // The halfway move makes this a real drag rather than a jump: from (0, 0) to (6, 1.5) the
        // pointer passes (3, 0.75). Each step gets a frame of its own, so press, moves and release
        // are not merged into one.
        const std::pair<PointerPhase, glm::vec2> steps[] = {{PointerPhase::Down, from},
                                                            {PointerPhase::Move, (from + to) * 0.5f},
                                                            {PointerPhase::Move, to},
                                                            {PointerPhase::Up, to}};
        for (auto [phase, p] : steps) {
            engine.input().pointerEvent(phase, p, {0, 0});
            router.fromWorld(phase, p);
            engine.frame(kFrame);
        }
    }
    /// The level again from its start, as a restart button would load it.
    void restart() {
        // A failed assertion here leaves only this helper, not the calling test. Only the scene is
        // loaded again: the time scale, the forced video result and the captured log carry over.
        std::string err;
        ASSERT_TRUE(engine.loadSceneNow("Level", &err)) << err;
        run(0.5);
    }
};

} // namespace

// The times add up from the death. The samples fall at 0.56 s for "9", 1.56 s for "8" and so on to
// 8.56 s for "1"; the tick at 9.1 s writes "0" and closes the canvas.
TEST_F(ReviveTest, CountdownShowsNineToZeroThenTheLossFollows) {
    ASSERT_EQ(revive().PlayerName, "Rider");
    gm().Gameover();
    EXPECT_TRUE(shown("ReviveCanvas/Canvas/Panel_Revive"));
    EXPECT_FALSE(shown("ReviveCanvas/Canvas/Panel_Select_Pos"));
    EXPECT_EQ(revive().Revive_Times, 0);
    // Sampled halfway between ticks: 9 after 0.1 s, then one less every second.
    run(0.06);
    EXPECT_EQ(count(), "10") << "the text keeps what the canvas says until the first tick";
    for (int want = 9; want >= 1; --want) {
        run(want == 9 ? 0.5 : 1.0);
        EXPECT_EQ(count(), std::to_string(want));
        EXPECT_TRUE(shown("ReviveCanvas/Canvas"));
    }
    run(0.6); // just past 9.1 s after the death
    EXPECT_EQ(count(), "0");
    EXPECT_FALSE(shown("ReviveCanvas/Canvas"));
    EXPECT_EQ(Log::get().count("OnClick_ShowPopup"), 1);
    // Now at 13.56 s, just short of 9.1 + 4.5 = 13.6 s; the next 0.1 s crosses it.
    run(4.4);
    EXPECT_FALSE(lossShown());
    run(0.1);
    EXPECT_TRUE(lossShown()) << "4.5 s after the countdown ran out";
}

TEST_F(ReviveTest, AFinishedVideoLetsThePlayerPlaceTheMarkerAndRideOnOnce) {
    Services::ads().forceRewarded(RewardedForce::Finished);
    gm().Gameover();
    run(2.5);
    // Ticks at 0.1, 1.1 and 2.1 s have passed, so this is "7". Had the countdown gone on, the
    // comparison further down, about 4.6 s after the death, would find "5".
    const std::string frozen = count();
    revive().btnRevive();
    // The video's result arrives with a later frame, not inside btnRevive, so frames must run
    // before the panels are checked.
    run(0.1);
    EXPECT_TRUE(Log::get().contains("you's watched the Video Ads"));
    EXPECT_FALSE(shown("ReviveCanvas/Canvas/Panel_Revive"));
    EXPECT_TRUE(shown("ReviveCanvas/Canvas/Panel_Select_Pos"));
    run(2.0);
    EXPECT_EQ(count(), frozen) << "hiding the offer stops the countdown";

    Entity* marker = find("ReviveCanvas/RevivePos");
    ASSERT_TRUE(marker->activeInHierarchy());
    const glm::vec3 cam = find("Main Camera")->position();
    const glm::vec3 placed = marker->position();
    EXPECT_NEAR(placed.x, cam.x - 4.f, 1e-3);
    EXPECT_NEAR(placed.y, cam.y, 1e-3);
    // The marker is dragged through the level and must push neither rider, so its layer is kept
    // apart from both.
    auto& physics = engine.activeScene()->ext<PhysicsWorld>();
    EXPECT_FALSE(physics.layersCollide(layer::ReviveMarker, layer::RiderParts));
    EXPECT_FALSE(physics.layersCollide(layer::ReviveMarker, layer::SecondRider));

    // Until the player takes hold of it, the marker keeps its place on the screen.
    find("Main Camera")->setPosition(cam + glm::vec3(2.f, 0.f, 0.f));
    run(0.1);
    EXPECT_NEAR(marker->position().x, placed.x + 2.f, 1e-3);

    // Grab the marker off its centre: it keeps that offset to the pointer, and stays where it is left.
    PointerRouter router(engine);
    // Read again because the marker has just moved along with the camera. The grab point is 0.3 m
    // right of and 0.2 m below its centre; a marker that snapped to the pointer would end 6.3 m to
    // the right and 1.3 m up instead of 6 and 1.5.
    const glm::vec3 start = marker->position();
    const glm::vec2 grab{start.x + 0.3f, start.y - 0.2f};
    drag(router, grab, grab + glm::vec2(6.f, 1.5f));
    const glm::vec3 moved = marker->position();
    EXPECT_NEAR(moved.x, start.x + 6.f, 1e-3);
    EXPECT_NEAR(moved.y, start.y + 1.5f, 1e-3);
    EXPECT_FLOAT_EQ(moved.z, start.z);
    // The camera goes back by 2 m. A marker still tied to the screen would go with it; once
    // dragged, it belongs to the level.
    find("Main Camera")->setPosition(cam);
    run(0.1);
    EXPECT_NEAR(marker->position().x, moved.x, 1e-3);

    Entity* dead = engine.activeScene()->findWithTag("Player");
    // The reference turns false when the entity is destroyed, which is how the check below sees
    // it. The plain pointer must not be used after btnReady_Revive.
    Ref<Entity> deadRef(dead);
    revive().btnReady_Revive();
    run(0.1);
    EXPECT_FALSE(deadRef) << "the dead rider is gone";
    Entity* fresh = engine.activeScene()->findWithTag("Player");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->name(), "Rider");
    EXPECT_NEAR(fresh->position().x, moved.x, 0.05) << "the new rider stands where the marker was left";
    EXPECT_NEAR(fresh->position().y, moved.y, 0.5);
    EXPECT_EQ(fresh->angle(), 0.f);
    EXPECT_EQ(revive().PlayerObj.get(), fresh);
    EXPECT_FALSE(marker->activeInHierarchy());
    EXPECT_FALSE(gm().isGameOver);
    EXPECT_NE(find("Body_out/Died"), nullptr) << "the severed parts are retired";
    EXPECT_TRUE(Log::get().contains("Disable_All_Scripts_On_Child: Body_out"));

    // The one revive of the level is spent: the next death goes straight to the loss.
    const std::string before = count();
    gm().Gameover();
    // 0.5 + 4.2 = 4.7 s after this death the loss is already up. With a countdown before it, it
    // would take about 13.6 s.
    run(0.5);
    EXPECT_FALSE(shown("ReviveCanvas/Canvas"));
    run(4.2);
    EXPECT_TRUE(lossShown());
    EXPECT_EQ(count(), before);
}

TEST_F(ReviveTest, AVideoThatIsNotWatchedToTheEndLeavesTheCountdownRunning) {
    for (RewardedForce force : {RewardedForce::Skipped, RewardedForce::Failed, RewardedForce::NotReady}) {
        SCOPED_TRACE(int(force));
        restart();
        Services::ads().forceRewarded(force);
        gm().Gameover();
        run(3.0);
        revive().btnRevive();
        run(0.1);
        EXPECT_TRUE(shown("ReviveCanvas/Canvas/Panel_Revive"));
        EXPECT_FALSE(shown("ReviveCanvas/Canvas/Panel_Select_Pos"));
        run(6.1);
        EXPECT_FALSE(shown("ReviveCanvas/Canvas")) << "the countdown ended the offer";
        run(4.6);
        EXPECT_TRUE(lossShown());
        // The loss panel stopped time and restart() does not set it going again, so the next round
        // would stand still.
        engine.setTimeScale(1.f);
    }
}

// No frame runs between the two presses, so the player has declined before the video's result can
// arrive. The result must then be dropped.
TEST_F(ReviveTest, AVideoEndingAfterTheOfferWasGivenUpEarnsNothing) {
    gm().Gameover();
    run(0.5);
    revive().btnRevive();    // the result comes with the next frame ...
    revive().btnNo_Revive(); // ... after the player already declined
    run(0.1);
    EXPECT_FALSE(shown("ReviveCanvas/Canvas"));
    // Checks the marker's own flag, so a marker that was switched on under a hidden parent would
    // be caught too.
    EXPECT_FALSE(find("ReviveCanvas/RevivePos")->activeSelf());
    revive().btnNo_Revive(); // a second press changes nothing
    run(5.0);
    // The second press must not start a second loss, hence exactly one entry.
    EXPECT_EQ(Log::get().count("OnClick_ShowPopup"), 1);
    EXPECT_TRUE(lossShown());
}

// With blood off the loss comes 3 s after the offer ends, instead of 4.5 s. The wait counts from
// declining, not from the death: nothing at 2.9 s, the panel at 3.1 s.
TEST_F(ReviveTest, DecliningWithBloodOffShowsTheLossAfterThreeSecondsInSilence) {
    GlobalValue::isBlood = false;
    gm().Gameover();
    run(1.0);
    revive().btnNo_Revive();
    EXPECT_FALSE(shown("ReviveCanvas/Canvas")) << "the canvas goes at once";
    run(2.9);
    EXPECT_FALSE(lossShown());
    EXPECT_FALSE(Audio::get().listenerPaused());
    run(0.2);
    EXPECT_TRUE(lossShown());
    EXPECT_TRUE(Audio::get().listenerPaused());
}

TEST_F(ReviveTest, AVictoryDuringTheOfferClosesItAndNothingRevives) {
    struct Case {
        const char* when;
        bool videoWatched; // the marker is up when the level is won
    };
    for (const Case c : {Case{"during the countdown", false}, Case{"while placing the marker", true}}) {
        SCOPED_TRACE(c.when);
        restart();
        Services::ads().forceRewarded(RewardedForce::Finished);
        gm().Gameover();
        run(1.0);
        if (c.videoWatched) {
            revive().btnRevive();
            run(0.1);
            ASSERT_TRUE(find("ReviveCanvas/RevivePos")->activeInHierarchy());
        }
        // After 1 s only the first tick has passed, so this is "9" in both cases; the next tick
        // would come at 1.1 s.
        const std::string counted = count();
        gm().Victory();
        run(0.1);
        EXPECT_FALSE(shown("ReviveCanvas/Canvas")) << "the offer closes with the victory";
        EXPECT_FALSE(find("ReviveCanvas/RevivePos")->activeInHierarchy());
        Ref<Entity> winner(engine.activeScene()->findWithTag("Player"));
        // Late presses and a late video: none of them may undo the win.
        revive().btnRevive();
        run(0.1);
        revive().btnReady_Revive();
        // Longer than the 9.1 s of a whole countdown and than the 4.5 s before a loss, so a
        // countdown left running or a loss started by the closing offer would show by now.
        run(11.0);
        EXPECT_EQ(count(), counted) << "the countdown stopped";
        EXPECT_TRUE(winner) << "the winning rider stays";
        // A revive clears this flag, so finding it still set shows that the late btnReady_Revive
        // had no effect.
        EXPECT_TRUE(gm().isGameOver) << "a won level does not come back to life";
        EXPECT_FALSE(lossShown());
        EXPECT_TRUE(find("Canvas/Panel_Victory")->activeSelf());
        EXPECT_FALSE(Log::get().contains("revived Rider"));
    }
}
