// Several fingers at once: each finger is its own pointer, so two thumbs hold two buttons, a finger
// that slides off its button lets go of it, and stray releases do nothing.
#include "platform/render/SceneRender.h"

namespace tr::test {
namespace {

using MultiTouch = SceneRender;

// Two 300x300 buttons in the bottom corners of the 1280x720 reference screen, and a third one,
// "Other", in the middle of the top edge.
const std::string kPanel = R"([
  {"name": "Cam", "components": [{"type": "Camera", "background": "#000000"}]},
  {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
    {"name": "Left", "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [0, 0], "size": [300, 300]},
      {"type": "UiImage", "color": "#ff000080"}, {"type": "Button"}]},
    {"name": "Right", "components": [
      {"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "position": [0, 0], "size": [300, 300]},
      {"type": "UiImage", "color": "#00ff0080"}, {"type": "Button"}]},
    {"name": "Other", "components": [
      {"type": "UiRect", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "position": [0, 0], "size": [300, 200]},
      {"type": "UiImage", "color": "#0000ff80"}, {"type": "Button"}]}
  ]}
])";

struct Step {
    const char* script; // finger events, times in seconds
    float runFor;       // seconds of frames after the script starts
    bool left, right;   // held afterwards
};

TEST_F(MultiTouch, FingersHoldAndReleaseTheirOwnButtons) {
    const Step cases[] = {
        // Two thumbs, two buttons, held together; the first lifted leaves the second held.
        {"0.05 finger-down 1 100 600\n0.10 finger-down 2 1180 600\n", 0.2f, true, true},
        {"0.05 finger-down 1 100 600\n0.10 finger-down 2 1180 600\n0.15 finger-up 1 100 600\n", 0.2f, false,
         true},
        // Sliding off the button lets go of it, even though the finger is still down.
        {"0.05 finger-down 3 100 600\n0.10 finger-move 3 640 360\n", 0.2f, false, false},
        // Moving within the button keeps it held.
        {"0.05 finger-down 4 100 600\n0.10 finger-move 4 200 500\n", 0.2f, true, false},
        // A finger lifted that never went down, or lifted twice, does nothing.
        {"0.05 finger-up 9 100 600\n", 0.2f, false, false},
        {"0.05 finger-down 5 1180 600\n0.10 finger-up 6 1180 600\n0.12 finger-up 7 100 600\n", 0.2f, false,
         true},
    };
    for (const Step& c : cases) {
        SCOPED_TRACE(c.script);
        loadOk(kPanel);
        frames(2);
        const double start = engine.time().unscaledTime;
        // Times in the cases count from now.
        std::string lines, text = c.script;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find('\n', at);
            const std::string line = text.substr(at, end - at);
            at = end + 1;
            const std::size_t space = line.find(' ');
            lines += std::to_string(start + std::stod(line.substr(0, space))) + line.substr(space) + "\n";
        }
        play(lines);
        frames(int(c.runFor * 60) + 2);
        EXPECT_EQ(engine.input().button("Left"), c.left);
        EXPECT_EQ(engine.input().button("Right"), c.right);
        EXPECT_FALSE(engine.input().button("Other"));
        engine.removeSystem(script.get());
        script.reset();
        // Whatever a case left held is let go before the next one.
        for (const char* b : {"Left", "Right", "Other"}) engine.input().buttonEvent(b, false);
    }
}

TEST_F(MultiTouch, TheFirstTouchIsAnnouncedBeforeItIsRouted) {
    loadOk(kPanel);
    int announced = 0;
    bool leftWasDown = true;
    engine.input().setFirstTouchHook([&] {
        ++announced;
        leftWasDown = engine.input().button("Left");
    });
    frames(2);
    const double t = engine.time().unscaledTime;
    play(std::to_string(t + 0.05) + " pointer-down 0 0\n" + std::to_string(t + 0.06) + " pointer-up 0 0\n" +
         std::to_string(t + 0.1) + " finger-down 1 100 600\n" + std::to_string(t + 0.2) +
         " finger-down 2 1180 600\n");
    frames(20);
    EXPECT_EQ(announced, 1);   // a mouse press is no touch; the second finger is not the first
    EXPECT_FALSE(leftWasDown); // announced before the press reached the button
    EXPECT_TRUE(engine.input().touchSeen());
    EXPECT_TRUE(engine.input().button("Left"));
}

} // namespace
} // namespace tr::test
