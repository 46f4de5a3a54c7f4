// Drawing and touching what physics moves: bodies drawn between their last two steps (while the
// game reads the real poses), and the pointer reaching the behaviours on the collider it presses.
#include "platform/render/SceneRender.h"
#include "support/TestTypes.h"

namespace tr::test {
namespace {

/// Writes "NAME down", "NAME drag", "NAME up" for what the pointer does to its entity.
class PointerProbe : public Behaviour {
    TR_COMPONENT_TYPE(PointerProbe)
public:
    static void describe(TypeBuilder<PointerProbe>&) {}
    void onPointerDown() override { say("down"); }
    void onPointerDrag() override { say("drag"); }
    void onPointerUp() override { say("up"); }
    void say(const char* what) { Log::get().info(entity()->name() + " " + what + " at " + where()); }
    std::string where() const {
        glm::vec2 p = engineRef().input().pointerWorld();
        return std::to_string(int(std::lround(p.x))) + "," + std::to_string(int(std::lround(p.y)));
    }
};
struct PhysicsDrawing : SceneRender {
    void SetUp() override {
        useTestType<PointerProbe>("PointerProbe");
        SceneRender::SetUp();
    }
};

constexpr const char* kCamera =
    R"({"name": "Cam", "components": [{"type": "Camera", "size": 5, "background": "#000000"}]})";

TEST_F(PhysicsDrawing, BodiesAreDrawnBetweenTheirLastTwoStepsWhileTheGameSeesRealPoses) {
    // 6 m/s: 0.12 m a physics step, 0.1 m a frame at 60 frames a second.
    loadOk(std::string("[") + kCamera + R"(, {"name": "Cart", "position": [-3, 0], "components": [
        {"type": "Body", "bodyType": "kinematic", "velocity": [6, 0]}, {"type": "BoxCollider", "size": [1, 1]},
        {"type": "Sprite", "size": [1, 1], "color": "#ff0000"}]}])");
    Entity* cart = engine.activeScene()->find("Cart");
    float lastDrawn = 0, lastReal = 0;
    int framesWithoutStep = 0;
    for (int i = 0; i < 30; ++i) {
        auto px = shot();
        const float real = cart->position().x;
        const float drawn = RenderSystem::drawnMatrix(engine, *cart)[3][0];
        // The game only ever sees whole steps.
        const float steps = (real + 3) / 0.12f;
        EXPECT_NEAR(steps, std::round(steps), 1e-3f) << i;
        EXPECT_LE(drawn, real + 1e-4f) << "never ahead of the simulation";
        EXPECT_GE(drawn, real - 0.12f - 1e-4f) << "never more than a step behind";
        if (i > 2) {
            EXPECT_NEAR(drawn - lastDrawn, 0.1f, 2e-3f) << "even motion on screen, frame " << i;
            if (real == lastReal) ++framesWithoutStep;
        }
        EXPECT_EQ(pixelAt(px, screenOf({drawn, 0})), kRed);
        lastDrawn = drawn;
        lastReal = real;
    }
    EXPECT_GE(framesWithoutStep, 4) << "50 steps a second against 60 frames: some frames have no step";
}

TEST_F(PhysicsDrawing, TheOverlayOutlinesTriggerAreasAndTintsSolidShapes) {
    loadOk(std::string("[") + kCamera + R"(, {"name": "Zone", "position": [-2, 0], "components": [
            {"type": "BoxCollider", "size": [3, 3], "isTrigger": true}]},
        {"name": "Crate", "position": [2, 0], "components": [{"type": "BoxCollider", "size": [3, 3]}]}])");
    render->setDebugOverlay(true);
    const auto px = shot();
    EXPECT_EQ(pixelAt(px, screenOf({-2, 0})), kBlack) << "inside a trigger area: nothing drawn";
    EXPECT_NE(pixelAt(px, screenOf({2, 0})), kBlack) << "a solid shape is filled";
    bool outlined = false; // the outline of the trigger's left side, somewhere around x = -3.5
    for (float x = -3.6f; x <= -3.4f; x += 0.01f) outlined |= pixelAt(px, screenOf({x, 0})) != kBlack;
    EXPECT_TRUE(outlined) << "the trigger area has its outline";
}

TEST_F(PhysicsDrawing, APressOnAColliderReachesTheBehavioursOfItsEntityAndItsBody) {
    // The handle has no body of its own: it belongs to the crate's.
    loadOk(std::string("[") + kCamera + R"(, {"name": "Crate", "position": [2, 0], "components": [
            {"type": "Body", "bodyType": "kinematic"}, {"type": "PointerProbe"}],
         "children": [{"name": "Handle", "position": [0, 1], "components": [
            {"type": "BoxCollider", "size": [1, 1]}, {"type": "PointerProbe"}]}]},
        {"name": "Bystander", "position": [-2, 0], "components": [
            {"type": "Body", "bodyType": "kinematic"}, {"type": "BoxCollider", "size": [1, 1]}, {"type": "PointerProbe"}]}])");
    play("0.1 pointer-down 2 1\n0.2 pointer-move 4 2\n0.3 pointer-up 5 2\n0.4 pointer-down 0 3\n0.5 "
         "pointer-up 0 3\n");
    frames(40);
    std::vector<std::string> got;
    for (auto& l : Log::get().captured())
        if (l.find(" at ") != std::string::npos) got.push_back(l);
    const std::vector<std::string> expected = {"Handle down at 2,1", "Crate down at 2,1",
                                               "Handle drag at 4,2", "Crate drag at 4,2",
                                               "Handle up at 5,2",   "Crate up at 5,2"};
    EXPECT_EQ(got, expected) << "the moves and the release follow the press, wherever they go; "
                                "a press on nothing reaches nobody";
}

} // namespace
} // namespace tr::test
