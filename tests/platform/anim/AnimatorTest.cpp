// Keyframe animation: what each property does over time, looping and stopping, states played by
// name, animators on real time while the game is paused, and clips checked when the scene loads.
#include "platform/anim/Animator.h"
#include "platform/render/SceneRender.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace tr::test {
namespace {

using Animation = SceneRender;

// 60 frames a second make 0.25 s exactly 15 frames (up to float rounding of the clock).
constexpr float kDt = 1.f / 60.f;

// Builds a whole scene as JSON text: a camera with a black background and a Mover whose Animator
// takes the given fields. The text is spliced in after the component's type, so it must be a bare
// field list without outer braces. Star, its child Tip and the interface element Badge give the
// tracks something to act on; track paths are relative to Mover.
std::string animated(const std::string& animator, const std::string& extraChildren = "") {
    return R"([{"name": "Cam", "components": [{"type": "Camera", "size": 5, "background": "#000000"}]},
        {"name": "Mover", "components": [{"type": "Animator", )" +
           animator + R"(}],
         "children": [{"name": "Star", "components": [{"type": "Sprite", "color": "#ff0000", "size": [1, 1]}],
                       "children": [{"name": "Tip", "position": [0, 1], "components": [{"type": "Sprite", "color": "#00ff00"}]}]},
                      {"name": "Badge", "components": [{"type": "UiRect"}, {"type": "UiImage"}]})" +
           extraChildren + "]}]";
}

TEST_F(Animation, AnAnimationMovesItsEntityOnTheScreen) {
    loadOk(animated(R"("defaultState": "go", "states": {"go": {"length": 1, "tracks": [
        {"path": "Star", "property": "position", "keys": [[0, [-4, 0]], [1, [4, 2]]]}]}})"));
    Entity* star = engine.activeScene()->find("Mover/Star");
    EXPECT_FLOAT_EQ(star->position().x, -4) << "the first pose shows at once";
    auto before = shot();
    EXPECT_EQ(pixelAt(before, screenOf({-4, 0})), kRed);
    // The shot above ran one frame as well, so 29 more make 30.
    frames(29); // 0.5 s in all
    // Halfway between the keys: x is -4 + 8 * 0.5 = 0 and y is 2 * 0.5 = 1.
    EXPECT_NEAR(star->position().x, 0, 1e-3);
    EXPECT_NEAR(star->position().y, 1, 1e-3);
    auto mid = shot();
    // The old place must be empty again, which shows that the drawn sprite moved and not just the
    // entity's numbers.
    EXPECT_EQ(pixelAt(mid, screenOf({-4, 0})), kBlack);
    EXPECT_EQ(pixelAt(mid, screenOf(glm::vec2(star->position()))), kRed);
    // Carries the clock past the one-second length, so the end of the clip is really reached.
    frames(40);
    EXPECT_FLOAT_EQ(star->position().x, 4) << "a state that does not loop holds its last pose";
    auto* anim = engine.activeScene()->find("Mover")->get<Animator>();
    EXPECT_FALSE(anim->isPlaying());
    // The state keeps its name after it ends; only isPlaying() tells that it is over.
    EXPECT_EQ(anim->currentState(), "go");
}

TEST_F(Animation, EachPropertyFollowsItsKeys) {
    loadOk(animated(R"("defaultState": "all", "states": {"all": {"length": 1, "loop": true, "tracks": [
        {"path": "Star", "property": "rotation", "keys": [[0, 0], [1, 90]]},
        {"path": "Star", "property": "scale", "keys": [[0, 1], [1, [3, 5]]]},
        {"path": "Star", "property": "active", "keys": [[0, true], [0.5, false], [0.75, true]]},
        {"path": "", "property": "color", "keys": [[0, "#000000"], [1, "#ffffff"]]},
        {"path": "Badge", "property": "position", "keys": [[0, [0, 0]], [1, [100, -50]]]}]}})"));
    Scene& s = *engine.activeScene();
    // Star is switched off during the second check, so the lookups for it and for Tip pass true.
    Entity* star = s.find("Mover/Star", true);
    // The values expected at one moment, counted in frames from the start and not from the
    // previous check.
    struct At {
        int frames; // since the start
        float angle, scaleX, scaleY;
        bool active;
        std::uint8_t grey;
        float badgeX;
    };
    // At 15 frames a quarter of each track has passed: 90 * 0.25 = 22.5 degrees, scale 1 + 2 *
    // 0.25 = 1.5 by 1 + 4 * 0.25 = 2, grey 255 * 0.25 = 64 rounded. At 66 frames the clock has
    // wrapped from 1.1 s to 0.1 s, hence 9 degrees. No check falls on 0.5 or 0.75 s, where clock
    // rounding could flip the active flag.
    const At checks[] = {
        {15, 22.5f, 1.5f, 2.f, true, 64, 25},    // 0.25 s
        {33, 49.5f, 2.1f, 3.2f, false, 140, 55}, // 0.55 s: switched off at 0.5, and off means off: no blend
        {48, 72, 2.6f, 4.2f, true, 204, 80},     // 0.8 s: back on
        {66, 9, 1.2f, 1.4f, true, 26, 10},       // 1.1 s: looped round
    };
    int done = 0;
    for (const At& c : checks) {
        SCOPED_TRACE(c.frames);
        // Only the difference is run, because the clock carries on from the previous check.
        frames(c.frames - done, kDt);
        done = c.frames;
        EXPECT_NEAR(star->localAngle(), c.angle, 0.05f);
        EXPECT_NEAR(star->localScale().x, c.scaleX, 1e-3f);
        EXPECT_NEAR(star->localScale().y, c.scaleY, 1e-3f);
        EXPECT_EQ(star->activeSelf(), c.active);
        // The colour reaches every sprite and image below the animated entity.
        for (const char* path : {"Mover/Star", "Mover/Star/Tip"})
            EXPECT_NEAR(s.find(path, true)->get<Sprite>()->color.toRgba().g, c.grey, 1) << path;
        // The colour runs from black to white, so its channels stay equal and blue can be held
        // against the same grey as green above.
        EXPECT_NEAR(s.find("Mover/Badge")->get<UiImage>()->color.toRgba().b, c.grey, 1);
        EXPECT_NEAR(s.find("Mover/Badge")->get<UiRect>()->position.x, c.badgeX, 0.05f)
            << "an interface element moves by its rectangle";
    }
}

TEST_F(Animation, StatesPlayByNameAndRestartWhenTheEntityComesBack) {
    loadOk(animated(R"("defaultState": "idle", "states": {
        "idle": {"length": 1, "loop": true, "tracks": [{"path": "Star", "property": "position", "keys": [[0, [0, 0]], [1, [0, 1]]]}]},
        "jump": {"length": 0.5, "tracks": [{"path": "Star", "property": "position", "keys": [[0, [5, 0]], [0.5, [5, 3]]]}]}})"));
    auto* anim = engine.activeScene()->find("Mover")->get<Animator>();
    Entity* star = engine.activeScene()->find("Mover/Star");
    frames(30);
    EXPECT_EQ(anim->currentState(), "idle");
    // A trigger starts the state of the same name within the call: no frame runs before the first
    // pose of "jump" is checked.
    anim->SetTrigger("jump");
    EXPECT_EQ(anim->currentState(), "jump");
    EXPECT_FLOAT_EQ(star->position().x, 5);
    frames(15);
    // 15 frames are 0.25 s, half of this shorter clip, so y is half of 3.
    EXPECT_NEAR(star->position().y, 1.5f, 1e-3);
    anim->play("fly");
    EXPECT_EQ(anim->currentState(), "jump") << "an unknown state changes nothing";
    EXPECT_TRUE(logged("animator on Mover has no state \"fly\""));

    // Switching the entity off and on drops "jump" and starts the default state again. Its first
    // pose is applied at once, so x is back at 0 without a frame.
    anim->entity()->setActive(false);
    anim->entity()->setActive(true);
    EXPECT_EQ(anim->currentState(), "idle");
    EXPECT_FLOAT_EQ(star->position().x, 0);
}

TEST_F(Animation, OnlyAnimatorsOnRealTimeMoveWhileTheGameIsPaused) {
    // The empty path makes the track move the animator's own entity, so both objects can share
    // this clip.
    const std::string clip = R"("defaultState": "go", "states": {"go": {"length": 1, "tracks": [
        {"path": "", "property": "position", "keys": [[0, [0, 0]], [1, [10, 0]]]}]}})";
    loadOk(R"([{"name": "Game", "components": [{"type": "Animator", )" + clip + R"(}]},
               {"name": "Panel", "components": [{"type": "Animator", "unscaledTime": true, )" +
           clip + "}]}]");
    engine.setTimeScale(0);
    frames(30);
    EXPECT_FLOAT_EQ(engine.activeScene()->find("Game")->position().x, 0);
    // 30 frames are 0.5 s of real time, which is half of the way to 10.
    EXPECT_NEAR(engine.activeScene()->find("Panel")->position().x, 5, 1e-3);
    engine.setTimeScale(0.5f);
    frames(30);
    // At half speed 0.5 s of real time counts as 0.25 s, and Game starts from 0 because the pause
    // held it there: 10 * 0.25 = 2.5.
    EXPECT_NEAR(engine.activeScene()->find("Game")->position().x, 2.5f, 1e-3);
}

TEST_F(Animation, BrokenClipsNameTheStateTheTrackAndTheKey) {
    // The message is only a fragment to be found in the full text, so the wording around it may
    // vary.
    struct Case {
        std::string animator;
        const char* message;
    };
    // Each clip breaks a single rule. Tracks and keys are counted from 0: with keys at 0.5 and
    // then 0.2 the second is at fault, so the message names key 1.
    const Case cases[] = {
        {R"("states": {"go": {"length": 1, "tracks": [{"path": "Moon", "property": "position", "keys": [[0, [0, 0]]]}]}})",
         "state \"go\", track 0: no entity at \"Moon\" below Mover"},
        {R"("states": {"go": {"length": 1, "tracks": [{"path": "Star", "property": "size", "keys": [[0, 1]]}]}})",
         "state \"go\": track 0: property: \"size\" is not one of position, rotation"},
        {R"("states": {"go": {"length": 1, "tracks": [{"path": "Star", "property": "active", "keys": [[0, 1]]}]}})",
         "track 0: key 0: expected true or false"},
        {R"("states": {"go": {"length": 1, "tracks": [{"path": "Star", "property": "rotation", "keys": [[0.5, 0], [0.2, 1]]}]}})",
         "key 1: keys must be in time order"},
        {R"("states": {"go": {"length": 1, "tracks": [{"path": "Star", "property": "color", "keys": [[0, "blue"]]}]}})",
         "key 0: expected a colour"},
        {R"("states": {"go": {"length": 0, "tracks": []}})",
         "state \"go\": length: expected seconds above 0"},
        {R"("states": {"go": {"length": 1, "tracks": [{"path": "Star", "property": "position"}]}})",
         "needs \"keys\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animator);
        DataErrors errors = load(animated(c.animator));
        // Must stop the test on a mismatch, since errors[0] is read next. It also requires that
        // one mistake is reported once, without follow-up errors.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "scenes/T.json");
        // File and place are the same for the whole table, because each mistake sits in the states
        // field of Mover's animator; only the message tells them apart.
        EXPECT_EQ(errors[0].place, "Mover, field Animator.states");
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    }
}

} // namespace
} // namespace tr::test
