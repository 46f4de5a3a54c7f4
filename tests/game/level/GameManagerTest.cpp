// The game manager: the two ends of a level, the stored progress, blood bursts, retiring the
// parts of a dead body, and the delayed loss panel.
#include <gtest/gtest.h>

#include "game/Layers.h"
#include "game/level/LevelFixture.h"
#include "game/level/Revive_Manager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/TestTypes.h"

using namespace tr;
using tr::test::LevelTest;

namespace {

/// A behaviour that does nothing, to see who gets disabled.
class RetireProbe : public Behaviour {
    TR_COMPONENT_TYPE(RetireProbe)
public:
    // Empty because the probe has no fields to read from a scene; the tests look only at its
    // enabled flag.
    static void describe(TypeBuilder<RetireProbe>&) {}
};

struct GameManagerTest : LevelTest {
    void SetUp() override {
        // The probe's type is set up before the fixture's own setup runs, so it is known by the
        // time a test adds it to an entity.
        tr::test::useTestType<RetireProbe>("RetireProbe");
        LevelTest::SetUp();
    }
};

} // namespace

TEST_F(GameManagerTest, AtStartTheRidersOwnLayersStopCollidingAndTheBloodTemplatesAreLoaded) {
    auto& physics = engine.activeScene()->ext<PhysicsWorld>();
    // A layer is cut off only from itself, so the parts of one rider pass through each other. The
    // mixed pairs below must stay on, or the two riders and the ground would no longer meet.
    EXPECT_FALSE(physics.layersCollide(layer::RiderParts, layer::RiderParts));
    EXPECT_FALSE(physics.layersCollide(layer::SecondRider, layer::SecondRider));
    EXPECT_TRUE(physics.layersCollide(layer::RiderParts, layer::SecondRider));
    EXPECT_TRUE(physics.layersCollide(layer::RiderParts, layer::Ground));
    EXPECT_NE(gm().blood_create_prefabs, nullptr);
    EXPECT_NE(gm().bloodFx_impact_col, nullptr);
}

TEST_F(GameManagerTest, TwoPartsEnteringTheFinishInOneStepWinOnce) {
    // Something that is not a rider part crosses the finish first: no win.
    box("Crate", {10.f, 1.f}, 0);
    run(0.1);
    ASSERT_FALSE(gm().isVictory);

    // Both hands are placed before the next step, so the finish sees two enters at once. The
    // counts of 1 below show that the second changes nothing.
    box("HandL", {9.6f, 1.f}, 8);
    box("HandR", {10.4f, 1.f}, 8);
    run(0.1);
    EXPECT_TRUE(gm().isVictory);
    EXPECT_EQ(Log::get().count("Victory"), 1);
    EXPECT_EQ(Log::get().count("OnClick_ShowPopup"), 1);
    EXPECT_EQ(stored("World2HighestLevel"), 4);

    EXPECT_FALSE(shown("Canvas/Panel_Victory")) << "the panel waits half a second";
    // With the 0.1 s already run, this makes at most 0.6 s since the win, just past the half
    // second that the panel waits.
    run(0.5);
    EXPECT_TRUE(shown("Canvas/Panel_Victory"));
    EXPECT_FALSE(shown("Canvas/Panel_UI"));
    EXPECT_FALSE(shown("Canvas/Panel_Control"));
    EXPECT_EQ(find("Canvas/Panel_Victory")->get<Animator>()->currentState(), "go");
    run(1.0);
    EXPECT_EQ(played("Victory"), 1);
    EXPECT_EQ(engine.timeScale(), 1.f) << "the level runs on behind the victory panel";
}

// The two ends are not symmetric: a win blocks a later game over, but a game over does not block a
// later win, and then both flags stay set.
TEST_F(GameManagerTest, TheEndsOfALevelInEitherOrder) {
    struct Case {
        const char* name;
        bool victoryFirst;
        bool gameOverAfter, victoryAfter;
        int gameoverLines;
    };
    const Case cases[] = {
        {"game over after a win is refused", true, false, true, 0},
        {"a win after game over still counts", false, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load("World2_Level3");
        // The case before has raised the stored level to 4, so it is put back to 3 to let this win
        // prove its own unlock.
        Services::storage().set("World2HighestLevel", 3);
        Log::get().clearCaptured();
        if (c.victoryFirst) {
            gm().Victory();
            gm().Gameover();
        } else {
            gm().Gameover();
            // The second call must add no log line, which is why this case expects a count of 1.
            gm().Gameover();
            run(1.0);
            gm().Victory();
        }
        EXPECT_EQ(gm().isGameOver, c.gameOverAfter);
        EXPECT_EQ(gm().isVictory, c.victoryAfter);
        EXPECT_EQ(Log::get().count("Gameover"), c.gameoverLines);
        EXPECT_EQ(stored("World2HighestLevel"), 4);
        // Six seconds outlast the longest loss delay of 4.5 s, so a loss panel still pending from
        // the game over would have shown up by now.
        run(6.0);
        EXPECT_TRUE(shown("Canvas/Panel_Victory"));
        EXPECT_FALSE(shown("Canvas/Panel_Pause")) << "no loss panel over a won level";
        EXPECT_EQ(engine.timeScale(), 1.f);
    }
}

TEST_F(GameManagerTest, TwoDeathsInOneStepMakeOneReviveOffer) {
    Entity* host = engine.activeScene()->createEntity("Revive");
    Entity* canvas = engine.activeScene()->createEntity("ReviveCanvas", host);
    // The canvas starts hidden, so finding it active later proves that the offer was made.
    canvas->setActive(false);
    Entity* offer = engine.activeScene()->createEntity("Offer", canvas);
    auto* revive = host->add<Revive_Manager>();
    revive->myCanvas = canvas;
    revive->panel_revive = offer;
    // The component was added by hand, so its behaviour is created here, after the two panels have
    // been assigned.
    engine.createBehaviours(host);
    run(0.04);

    gm().Gameover();
    gm().Gameover();
    EXPECT_EQ(Log::get().count("Gameover"), 1);
    // Making the offer does not use up a revive, so the counter is still 0.
    EXPECT_EQ(revive->Revive_Times, 0);
    EXPECT_TRUE(canvas->activeSelf());
}

// The unlocked level is the one played plus one, but a higher stored value is kept: winning level
// 3 turns 3 into 4 and leaves 7 alone. Level 3 with button level 1 and nothing stored also gives
// 4, not 2, since the scene name wins.
TEST_F(GameManagerTest, VictoryUnlocksTheNextLevelOfTheWorldBeingPlayed) {
    struct Case {
        const char* scene;
        int levelPlaying; // what the last level button left behind
        int storedBefore; // -1: nothing stored
        int storedAfter;
    };
    // A level's name says which level it is, whatever was chosen before; a scene that is not a
    // level keeps the level its button set.
    const Case cases[] = {{"World2_Level3", 3, 3, 4},
                          {"World2_Level3", 3, 7, 7},
                          {"World2_Level3", 1, -1, 4},
                          {"World2_Level4", 1, 4, 5},
                          {"Sandbox", 5, 3, 6}};
    int opened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.scene << " after level " << c.levelPlaying << ", stored " << c.storedBefore);
        // Each case opens a storage of its own in a numbered folder. This keeps earlier unlocks
        // out, so "nothing stored" is true for the case with -1.
        ASSERT_TRUE(Services::storage().open(data.path() / std::to_string(++opened)));
        if (c.storedBefore >= 0) Services::storage().set("World2HighestLevel", c.storedBefore);
        GlobalValue::worldPlaying = 2;
        GlobalValue::levelPlaying = c.levelPlaying;
        load(c.scene);
        gm().Victory();
        EXPECT_EQ(stored("World2HighestLevel"), c.storedAfter);
        EXPECT_FALSE(Services::storage().has("World1HighestLevel")) << "only the world being played";
    }
}

TEST_F(GameManagerTest, ALevelLoadedByNameTakesItsWorldFromTheName) {
    GlobalValue::worldPlaying = 2;
    GlobalValue::levelPlaying = 1;
    load("World3_Level1");
    // The name World3_Level1 overrides the world 2 set above, so the win stores level 1 + 1 = 2
    // for world 3 and writes nothing for world 2.
    EXPECT_EQ(GlobalValue::worldPlaying, 3);
    EXPECT_EQ(GlobalValue::levelPlaying, 1);
    gm().Victory();
    EXPECT_EQ(stored("World3HighestLevel"), 2);
    EXPECT_FALSE(Services::storage().has("World2HighestLevel"));
}

TEST_F(GameManagerTest, TheLossPanelComesAfterTheDelayOfTheBloodSetting) {
    struct Case {
        bool blood;
        double delay;
    };
    for (const Case c : {Case{true, 4.5}, Case{false, 3.0}}) {
        SCOPED_TRACE(c.blood ? "blood on" : "blood off");
        // Set before the level loads and before the loss, so both already run under this case's
        // setting.
        GlobalValue::isBlood = c.blood;
        load("World2_Level3");
        gm().Gameover_No_Revive();
        // The two runs bracket the delay: with blood on, the panel is still hidden at 4.4 s and
        // open at 4.6 s.
        run(c.delay - 0.1);
        EXPECT_FALSE(shown("Canvas/Panel_Pause"));
        EXPECT_FALSE(Audio::get().listenerPaused());
        run(0.2);
        EXPECT_TRUE(shown("Canvas/Panel_Pause"));
        EXPECT_TRUE(menu().isPause);
        EXPECT_EQ(engine.timeScale(), 0.f);
        EXPECT_EQ(played("button"), 1);
        // Both losses stop the game time, but only the one without blood also pauses the sound.
        EXPECT_EQ(Audio::get().listenerPaused(), !c.blood);
    }
    // The next level's game manager lifts the pause of a bloodless loss.
    load("World2_Level4");
    // The last case of the loop was the one without blood, so the listener was still paused when
    // this level was loaded.
    EXPECT_FALSE(Audio::get().listenerPaused());
}

TEST_F(GameManagerTest, OneBloodBurstAtATime) {
    auto bursts = [&] { return engine.findAllWithTag("BloodCreate").size(); };
    // The impact effects are counted by name among live entities, apart from the bursts, which are
    // counted by tag. This shows whether a refused burst leaves an impact behind.
    auto impacts = [&] {
        int n = 0;
        engine.activeScene()->forEach(
            [&](Entity* e) { n += e->name() == "BloodFx_impact_col" && e->alive(); });
        return n;
    };
    gm().ShowBlood_Created({1.f, 2.f, 0.f});
    ASSERT_EQ(bursts(), 1u);
    EXPECT_EQ(impacts(), 1);
    EXPECT_EQ(engine.findWithTag("BloodCreate")->position(), glm::vec3(1.f, 2.f, 0.f));

    // The first burst still exists, so this call must create nothing, even though it asks for
    // another place.
    gm().ShowBlood_Created({4.f, 2.f, 0.f});
    EXPECT_EQ(bursts(), 1u);
    EXPECT_EQ(impacts(), 1) << "no impact effect without its burst";

    // Removing the burst frees the way for the next one; the short run lets the removal finish
    // before the new request.
    engine.findWithTag("BloodCreate")->destroy();
    run(0.02);
    gm().ShowBlood_Created({4.f, 2.f, 0.f});
    EXPECT_EQ(bursts(), 1u);
    // The first impact effect is still alive, so the accepted second call brings the count to two
    // while there is again one burst.
    EXPECT_EQ(impacts(), 2);
}

TEST_F(GameManagerTest, RetiringABodyReachesExactlyThreeLevelsDown) {
    Scene& s = *engine.activeScene();
    Entity* root = s.createEntity("Body_out");
    Entity* chain[5] = {root};
    // Builds a single line of descendants, Part1 to Part4, one level deeper than the call is meant
    // to reach.
    for (int depth = 1; depth <= 4; ++depth) {
        chain[depth] = s.createEntity("Part" + std::to_string(depth), chain[depth - 1]);
        chain[depth]->add<RetireProbe>();
        chain[depth]->add<Body>();
    }
    // The extra child shows that all children of a level are handled, not just the first one.
    Entity* sibling = s.createEntity("Hand", chain[1]); // a second child at level 2
    sibling->add<RetireProbe>();
    root->add<RetireProbe>();

    GameManager::Disable_All_Scripts_On_Child(root);
    EXPECT_TRUE(Log::get().contains("Disable_All_Scripts_On_Child: Body_out"));
    EXPECT_EQ(root->name(), "Body_out");
    // The entity passed in is only the starting point: it keeps its name and its behaviour stays
    // enabled.
    EXPECT_TRUE(root->get<RetireProbe>()->enabled());
    for (int depth = 1; depth <= 3; ++depth) {
        SCOPED_TRACE(depth);
        EXPECT_EQ(chain[depth]->name(), "Died");
        EXPECT_FALSE(chain[depth]->get<RetireProbe>()->enabled());
        EXPECT_TRUE(chain[depth]->get<Body>()->enabled()) << "bodies are not behaviours";
    }
    EXPECT_EQ(sibling->name(), "Died");
    EXPECT_FALSE(sibling->get<RetireProbe>()->enabled());
    // Level 4 is the first one out of reach, so its name and behaviour are unchanged.
    EXPECT_EQ(chain[4]->name(), "Part4");
    EXPECT_TRUE(chain[4]->get<RetireProbe>()->enabled());

    // An entity without children gives the call nothing to retire, and it must not fall back on
    // the entity itself.
    Entity* lone = s.createEntity("Lone");
    lone->add<RetireProbe>();
    GameManager::Disable_All_Scripts_On_Child(lone);
    EXPECT_EQ(lone->name(), "Lone");
    EXPECT_TRUE(lone->get<RetireProbe>()->enabled());
}
