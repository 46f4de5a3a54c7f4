// Interface panels as the player sees them: anchored where they belong at any window size, drawn
// over the world in canvas order, text inside its box, locked buttons dimmed.
#include "platform/render/SceneRender.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiText.h"

namespace tr::test {
namespace {

using UiRender = SceneRender;

constexpr const char* kCamera =
    R"({"name": "Cam", "components": [{"type": "Camera", "background": "#000000"}]})";

std::string element(const std::string& name, const std::string& rect, const std::string& more,
                    const std::string& children = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "UiRect", )" + rect + "}" +
           (more.empty() ? "" : ", " + more) + "]" +
           (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

std::string canvasOf(const std::string& name, int order, const std::string& children) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "UiCanvas", "sortingOrder": )" +
           std::to_string(order) + R"(}], "children": [)" + children + "]}";
}

TEST_F(UiRender, AButtonKeepsItsCornerAndProportionsWhenTheWindowResizes) {
    // 200x100 reference pixels, 20 from the top-right corner.
    loadOk(
        std::string("[") + kCamera + "," +
        canvasOf("Canvas", 0,
                 element("Pause",
                         R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "position": [-20, -20],
                               "size": [200, 100])",
                         R"({"type": "UiImage", "color": "#ff0000"}, {"type": "Button"})")) +
        "]");
    struct Size {
        int w, h;
        float x0, y0, x1, y1; // the button's box in pixels
    };
    const Size sizes[] = {
        {1280, 720, 1060, 20, 1260, 120}, // the reference screen
        {640, 720, 530, 10, 630, 60},     // narrower: everything at half size
        {1920, 720, 1700, 20, 1900, 120}, // wider: same size, still in the corner
        {640, 360, 530, 10, 630, 60},
    };
    for (const Size& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        ASSERT_TRUE(canvas->resize(s.w, s.h));
        auto px = shot();
        EXPECT_EQ(pixelAt(px, {(s.x0 + s.x1) / 2, (s.y0 + s.y1) / 2}), kRed);
        EXPECT_EQ(pixelAt(px, {s.x0 + 1, s.y0 + 1}), kRed);
        EXPECT_EQ(pixelAt(px, {s.x1 - 1, s.y1 - 1}), kRed);
        EXPECT_EQ(pixelAt(px, {s.x0 - 2, s.y0 + 5}), kBlack);
        EXPECT_EQ(pixelAt(px, {s.x1 - 5, s.y1 + 2}), kBlack);
        EXPECT_EQ(pixelAt(px, {s.x1 + 2, s.y0 + 5}), kBlack);
        // The pointer finds it where it is drawn.
        EXPECT_NE(pointer->hitTest({(s.x0 + s.x1) / 2, (s.y0 + s.y1) / 2}).button, nullptr);
        EXPECT_EQ(pointer->hitTest({s.x0 - 3, s.y0 + 5}).button, nullptr);
    }
}

TEST_F(UiRender, StretchedElementsFollowTheirParentAndScaleAboutTheirPivot) {
    // A panel stretched over the lower half with 40 px margins, a bar across its top, and a badge
    // scaled to half its size about its centre.
    loadOk(
        std::string("[") + kCamera + "," +
        canvasOf(
            "Canvas", 0,
            element("Panel", R"("anchorMin": [0, 0], "anchorMax": [1, 0.5], "size": [-80, -80])",
                    R"({"type": "UiImage", "color": "#0000ff"})",
                    element("Bar",
                            R"("anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 20])",
                            R"({"type": "UiImage", "color": "#00ff00"})")) +
                "," +
                R"({"name": "Badge", "scale": 0.5, "components": [{"type": "UiRect", "size": [200, 200]},
                            {"type": "UiImage", "color": "#ff0000"}]})") +
        "]");
    ASSERT_TRUE(canvas->resize(640, 360)); // half the reference: 40 px margins become 20
    auto px = shot();
    EXPECT_EQ(pixelAt(px, {320, 270}), kBlue);
    // The panel is x 20..620 and y 200..340; its bar the top 10 px of it.
    EXPECT_EQ(pixelAt(px, {21, 200 + 12}), kBlue) << "top-left of the panel, below its bar";
    EXPECT_EQ(pixelAt(px, {18, 270}), kBlack);
    EXPECT_EQ(pixelAt(px, {420, 198}), kBlack);
    EXPECT_EQ(pixelAt(px, {420, 200 + 5}), kGreen);
    EXPECT_EQ(pixelAt(px, {420, 200 + 12}), kBlue);
    // 200 reference px, scaled by 0.5 for the screen and 0.5 for itself: 50 px about the centre.
    EXPECT_EQ(pixelAt(px, {320 + 23, 180}), kRed);
    EXPECT_EQ(pixelAt(px, {320 + 27, 180}), kBlack);
}

TEST_F(UiRender, TextIsDrawnInsideItsRectangle) {
    loadOk(
        std::string("[") + kCamera + "," +
        canvasOf("Canvas", 0,
                 element("Score",
                         R"("anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "position": [40, -40],
                               "size": [600, 120])",
                         R"({"type": "UiText", "text": "Score 1234", "fontSize": 64, "color": "#ffffff",
                                "alignment": "middleLeft"})")) +
        "]");
    ASSERT_TRUE(canvas->resize(640, 360));
    auto px = shot();
    const Marked m = marked(px, 640, 360, kBlack);
    // The box is x 20..320, y 20..80 at half scale.
    EXPECT_GT(m.count, 300);
    EXPECT_GE(m.minX, 20);
    EXPECT_LE(m.maxX, 320);
    EXPECT_GE(m.minY, 20);
    EXPECT_LE(m.maxY, 80);
    EXPECT_LE(m.minX, 24) << "aligned left";

    engine.activeScene()->find("Canvas/Score")->get<UiText>()->setText("");
    EXPECT_EQ(marked(shot(), 640, 360, kBlack).count, 0);
}

TEST_F(UiRender, CanvasesDrawBySortingOrderOverTheWorldAndLockedButtonsAreDimmed) {
    const std::string big = R"("anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0])";
    loadOk(
        std::string("[") + kCamera +
        R"(, {"name": "World", "components": [{"type": "Sprite", "size": [100, 100], "color": "#ffffff"}]},)" +
        canvasOf("Top", 2,
                 element("Half", R"("anchorMin": [0, 0], "anchorMax": [0.5, 1], "size": [0, 0])",
                         R"({"type": "UiImage", "color": "#ff0000"})")) +
        "," +
        canvasOf(
            "Under", 1,
            element("Full", big, R"({"type": "UiImage", "color": "#00ff00"})") + "," +
                element("Locked", R"("anchorMin": [0.75, 0.5], "anchorMax": [0.75, 0.5], "size": [100, 100])",
                        R"({"type": "UiImage", "color": "#0000ff"}, {"type": "Button", "interactable": false,
                                    "disabledColor": "#ffffff80"})")) +
        "]");
    auto px = shot();
    EXPECT_EQ(pixelAt(px, {40, 90}), kRed) << "the canvas of higher order is on top";
    EXPECT_EQ(pixelAt(px, {200, 40}), kGreen) << "and both are over the world";
    // Half-transparent blue over green.
    EXPECT_TRUE(near(pixelAt(px, {240, 90}), Rgba{0, 127, 128, 255}, 2)) << pixelAt(px, {240, 90});

    engine.activeScene()->find("Under/Locked")->get<Button>()->setInteractable(true);
    EXPECT_EQ(pixelAt(shot(), {240, 90}), kBlue);
    engine.activeScene()->find("Top")->setActive(false);
    EXPECT_EQ(pixelAt(shot(), {40, 90}), kGreen) << "an inactive canvas is not drawn";
}

} // namespace
} // namespace tr::test
