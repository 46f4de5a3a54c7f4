// Sprites seen through the camera: where they land, which one is on top, what is not drawn, and
// how the view follows the window's shape. Every check reads pixels of a real frame.
#include "platform/render/SceneRender.h"
#include "platform/render/Sprite.h"

namespace tr::test {
namespace {

using SpriteRender = SceneRender;

// Camera at (2, 1) with a half height of 5 m on a 320x180 picture: 18 pixels a metre.
constexpr const char* kSpriteCamera =
    R"({"name": "Cam", "position": [2, 1], "components": [{"type": "Camera", "size": 5, "background": "#000000"}]})";

// Builds the JSON of one entity by joining strings. `sprite` holds bare fields and must not be
// empty, because a comma is already written before it. `extra` goes in at entity level, after the
// position, and has to bring its own leading comma, as in `, "rotation": 90`.
std::string spriteAt(const std::string& name, glm::vec2 p, const std::string& sprite,
                     const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(p.x) + ", " + std::to_string(p.y) +
           "]" + extra + R"(, "components": [{"type": "Sprite", )" + sprite + "}]}";
}

TEST_F(SpriteRender, EachShapeLandsAtItsWorldPosition) {
    struct Case {
        const char* name;
        glm::vec2 at;
        std::string sprite;
    };
    const Case cases[] = {
        {"Rect", {-5, 3}, R"("shape": "rect", "size": [1, 1], "color": "#ff0000")"},
        {"Rounded",
         {-2, 3},
         R"("shape": "roundedRect", "size": [1.2, 1], "corner": 0.3, "color": "#00ff00")"},
        {"Circle", {1, 3}, R"("shape": "circle", "radius": 0.6, "color": "#0000ff")"},
        {"Polygon",
         {4, 3},
         R"("shape": "polygon", "points": [[-0.5, -0.5], [0.5, -0.5], [0, 0.6]], "color": "#ffff00")"},
        {"Capsule", {7, 3}, R"("shape": "capsule", "size": [1.6, 0.6], "color": "#ff00ff")"},
        {"Line",
         {-5, -1},
         R"("shape": "line", "points": [[-0.6, 0], [0.6, 0]], "lineWidth": 0.3, "color": "#00ffff")"},
        {"Offset", {-2, -1}, R"("shape": "circle", "radius": 0.4, "offset": [1, 0], "color": "#ff8000")"},
    };
    // The camera opens the array, so each sprite can put a comma in front of itself.
    std::string list = std::string("[") + kSpriteCamera;
    for (const Case& c : cases) list += "," + spriteAt(c.name, c.at, c.sprite);
    loadOk(list + "]");
    auto px = shot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sprite's own offset moves the circle a metre to the right of its entity, so the
        // pixel to look at moves with it.
        glm::vec2 centre = c.at + (std::string(c.name) == "Offset" ? glm::vec2(1, 0) : glm::vec2(0));
        // By hand: x = 160 + (x - 2) * 18, y = 90 - (y - 1) * 18.
        glm::vec2 expected{160 + (centre.x - 2) * 18, 90 - (centre.y - 1) * 18};
        // The camera's mapping is checked against the hand formula before any pixel is read, so a
        // wrong view is told apart from a wrong shape. Rect at (-5, 3) gives (160 - 7 * 18, 90 - 2
        // * 18) = (34, 54).
        EXPECT_EQ(screenOf(centre), expected);
        auto* s = engine.activeScene()->find(c.name)->get<Sprite>();
        EXPECT_EQ(pixelAt(px, expected), s->color.toRgba());
        // A metre to the right (past every shape's edge) is background.
        EXPECT_EQ(pixelAt(px, expected + glm::vec2(18 * 1.0f, 0)), kBlack);
    }
}

TEST_F(SpriteRender, EntityRotationAndScaleShapeTheSprite) {
    loadOk(std::string("[") + kSpriteCamera + "," +
           spriteAt("Turned", {0, 1}, R"("shape": "rect", "size": [3, 0.4], "color": "#ff0000")",
                    R"(, "rotation": 90)") +
           "," +
           spriteAt("Tilted", {-2, -2.5f}, R"("shape": "rect", "size": [3, 0.3], "color": "#ffffff")",
                    R"(, "rotation": 30)") +
           "," +
           spriteAt("Grown", {5, 1}, R"("shape": "circle", "radius": 0.5, "color": "#00ff00")",
                    R"(, "scale": 2)") +
           "," +
           spriteAt("Squashed", {-4, 1}, R"("shape": "circle", "radius": 1, "color": "#0000ff")",
                    R"(, "scale": [0.3, 1])") +
           "]");
    auto px = shot();
    // Turned a quarter: 3 m tall and 0.4 m wide.
    EXPECT_EQ(pixelAt(px, screenOf({0, 2.2f})), kRed);
    // 0.6 m to the side is past the turned bar's half width of 0.2 m but within its half length of
    // 1.5 m, so this pixel would be red if the rotation were ignored.
    EXPECT_EQ(pixelAt(px, screenOf({0.6f, 1})), kBlack);
    // Counter-clockwise, as angles are: the right end goes up.
    EXPECT_EQ(pixelAt(px, screenOf({-2 + 1.2f * 0.866f, -2.5f + 1.2f * 0.5f})), (Rgba{255, 255, 255, 255}));
    // The mirror image of the point above, 1.2 m along a bar tilted the other way. It would be
    // white if 30 degrees turned clockwise.
    EXPECT_EQ(pixelAt(px, screenOf({-2 + 1.2f * 0.866f, -2.5f - 1.2f * 0.5f})), kBlack);
    // Twice as big: reaches 0.9 m from its centre.
    EXPECT_EQ(pixelAt(px, screenOf({5.9f, 1})), kGreen);
    // Squeezed into an ellipse 0.3 m wide and 1 m tall.
    EXPECT_EQ(pixelAt(px, screenOf({-4, 1.8f})), kBlue);
    // Half a metre to the side is beyond the squeezed half width of 0.3 m but inside the unscaled
    // radius of 1 m, so black here proves that the x scale was applied.
    EXPECT_EQ(pixelAt(px, screenOf({-3.5f, 1})), kBlack);
}

TEST_F(SpriteRender, SortingOrderDecidesWhichOverlappingSpriteShows) {
    struct Case {
        int firstOrder, secondOrder;
        Rgba shows; // first is red, second (later in the tree) green
    };
    // The higher order wins whichever sprite comes first in the tree, and negative orders compare
    // the same way (-2 is above -7). On a tie, 3 and 3, the later sprite covers the earlier one.
    const Case cases[] = {{5, 0, kRed}, {0, 5, kGreen}, {3, 3, kGreen}, {-2, -7, kRed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstOrder) + " vs " + std::to_string(c.secondOrder));
        loadOk(std::string("[") + kSpriteCamera + "," +
               spriteAt("A", {2, 1},
                        R"("shape": "rect", "size": [2, 2], "color": "#ff0000", "sortingOrder": )" +
                            std::to_string(c.firstOrder)) +
               "," +
               spriteAt("B", {2.5f, 1},
                        R"("shape": "circle", "radius": 1, "color": "#00ff00", "sortingOrder": )" +
                            std::to_string(c.secondOrder)) +
               "]");
        auto px = shot();
        // The rect spans x from 1 to 3 and the circle from 1.5 to 3.5, so 2.2 lies in both, while
        // 1.2 is only in the rect and 3.3 only in the circle.
        EXPECT_EQ(pixelAt(px, screenOf({2.2f, 1})), c.shows);
        // Outside the overlap each shows itself.
        EXPECT_EQ(pixelAt(px, screenOf({1.2f, 1})), kRed);
        EXPECT_EQ(pixelAt(px, screenOf({3.3f, 1})), kGreen);
    }
}

TEST_F(SpriteRender, HiddenDisabledAndInactiveSpritesAreNotDrawn) {
    loadOk(std::string("[") + kSpriteCamera + "," +
           spriteAt("Shown", {0, 1}, R"("shape": "rect", "color": "#ff0000")") + "," +
           spriteAt("Hidden", {2, 1}, R"("shape": "rect", "color": "#ff0000")") + "," +
           spriteAt("Off", {4, 1}, R"("shape": "rect", "color": "#ff0000", "enabled": false)") + "," +
           R"({"name": "Parent", "active": false, "children": [)" +
           spriteAt("Child", {6, 1}, R"("shape": "rect", "color": "#ff0000")") + "]}]");
    // Visibility is switched off in code after loading, whereas Off is disabled and Child's parent
    // is inactive in the scene file itself.
    engine.activeScene()->find("Hidden")->get<Sprite>()->setVisible(false);
    auto px = shot();
    EXPECT_EQ(pixelAt(px, screenOf({0, 1})), kRed);
    for (float x : {2.f, 4.f, 6.f}) EXPECT_EQ(pixelAt(px, screenOf({x, 1})), kBlack) << x;
    // Black pixels alone would also fit a sprite that was submitted but could not be seen; the
    // count shows that only Shown was drawn.
    EXPECT_EQ(render->stats().sprites, 1);

    // Waking the parent is enough to bring Child back, since Child's own state is never touched.
    // Off stays disabled and is not looked at again.
    engine.activeScene()->find("Parent", true)->setActive(true);
    engine.activeScene()->find("Hidden")->get<Sprite>()->setVisible(true);
    px = shot();
    EXPECT_EQ(pixelAt(px, screenOf({2, 1})), kRed);
    EXPECT_EQ(pixelAt(px, screenOf({6, 1})), kRed);
}

TEST_F(SpriteRender, AWiderWindowShowsMoreWidthAndTheSameHeight) {
    loadOk(std::string("[") + kSpriteCamera + "," +
           spriteAt("Top", {2, 5.7f}, R"("shape": "rect", "size": [0.5, 0.5], "color": "#ff0000")") + "," +
           spriteAt("Far", {12, 1}, R"("shape": "rect", "size": [0.5, 0.5], "color": "#00ff00")") + "]");
    auto px = shot();
    // The camera sits at y = 1, so 5.7 is 4.7 m above the centre: row 90 - 84.6 = 5.4, which
    // pixelAt cuts to 5. That is just under the top edge, where a change of vertical scale would
    // show.
    EXPECT_EQ(pixelAt(px, {160, 90 - 4.7f * 18}), kRed);
    // Half the width is 5 * 320 / 180 = 8.89 m, and Far's nearest edge is 9.75 m from the centre.
    EXPECT_EQ(render->stats().culled, 1) << "10 m to the side is off a 16:9 picture 5 m high";

    // The height stays at 180, so the scale remains 18 pixels a metre. The half width grows to
    // 13.33 m and the centre column moves from 160 to 240, which brings Far into view at column
    // 240 + 180 = 420.
    ASSERT_TRUE(canvas->resize(480, 180));
    px = shot();
    EXPECT_EQ(pixelAt(px, {240, 90 - 4.7f * 18}), kRed) << "same height, same row";
    EXPECT_EQ(pixelAt(px, {240 + 10 * 18, 90}), kGreen);
    EXPECT_EQ(screenOf({12, 1}), glm::vec2(240 + 10 * 18, 90));
    EXPECT_EQ(Camera::main(engine)->screenToWorld({240 + 10 * 18, 90}), glm::vec2(12, 1));
}

TEST_F(SpriteRender, TheMainCameraIsTheMarkedOneElseTheFirst) {
    const std::string second =
        R"({"name": "Second", "position": [50, 0], "components": [{"type": "Camera", "background": "#0000ff"}]})";
    loadOk(std::string("[") + kSpriteCamera + "," + second + "]");
    // There are no sprites in this scene, so a corner pixel shows the background of whichever
    // camera drew the frame.
    EXPECT_EQ(pixelAt(shot(), {5, 5}), kBlack);
    EXPECT_EQ(Camera::main(engine)->entity()->name(), "Cam");

    const std::string marked =
        R"({"name": "Second", "position": [50, 0], "components": [{"type": "Camera", "background": "#0000ff", "isMain": true}]})";
    loadOk(std::string("[") + kSpriteCamera + "," + marked + "]");
    EXPECT_EQ(pixelAt(shot(), {5, 5}), kBlue);
    // The marked camera also governs the coordinate mapping: its own position lands in the middle
    // of the 320x180 picture.
    EXPECT_EQ(screenOf({50, 0}), glm::vec2(160, 90));
}

TEST_F(SpriteRender, SceneFilesCarryColoursAndShapesOrSayWhatIsWrong) {
    loadOk(std::string("[") + kSpriteCamera + "," + spriteAt("Hex", {0, 0}, R"("color": "#10203040")") + "," +
           spriteAt("List", {0, 0}, R"("color": [1, 0.5, 0, 0.25], "outlineColor": [0, 0, 1])") + "]");
    // Pairs of hex digits are red, green, blue and alpha: 10, 20, 30, 40 are 16, 32, 48, 64.
    EXPECT_EQ(engine.activeScene()->find("Hex")->get<Sprite>()->color.toRgba(), (Rgba{16, 32, 48, 64}));
    auto* list = engine.activeScene()->find("List")->get<Sprite>();
    // List values run from 0 to 1 and are rounded to bytes: 0.5 * 255 = 127.5 becomes 128, and
    // 0.25 * 255 = 63.75 becomes 64.
    EXPECT_EQ(list->color.toRgba(), (Rgba{255, 128, 0, 64}));
    // A list of three numbers leaves alpha fully opaque.
    EXPECT_EQ(list->outlineColor.toRgba(), kBlue);

    struct Bad {
        std::string sprite;
        const char* field;
        const char* message;
    };
    // Each entry breaks one rule and must give exactly one error. A list such as [255, 0, 0] is
    // refused because its values are not bytes, and a shape with too few points is reported
    // against the shape field, not the points.
    const Bad bad[] = {
        {R"("color": "red")", "Sprite.color", "expected a colour"},
        {R"("color": [255, 0, 0])", "Sprite.color", "expected a colour"},
        {R"("shape": "star")", "Sprite.shape", "\"star\" is not one of rect, roundedRect"},
        {R"("shape": "polygon", "points": [[0, 0], [1, 0]])", "Sprite.shape", "at least 3 points"},
        {R"("shape": "line")", "Sprite.shape", "at least 2 points"},
        {R"("radius": -1)", "Sprite.radius", "cannot be negative"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.sprite);
        // Uses load instead of loadOk, which would fail the test on the error wanted here. A scene
        // with errors is not made active, so the earlier one stays loaded.
        DataErrors errors = load("[" + spriteAt("S", {0, 0}, b.sprite) + "]");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "scenes/T.json");
        EXPECT_EQ(errors[0].place, std::string("S, field ") + b.field);
        EXPECT_NE(errors[0].message.find(b.message), std::string::npos) << errors[0].message;
    }
}

} // namespace
} // namespace tr::test
