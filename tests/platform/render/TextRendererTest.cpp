/*
 * Draws text into an offscreen canvas and judges it by its ink: the bounds of the pixels that are
 * not black are compared with the layout box, the measured size or the clip area. The cache tests
 * count textures instead. Ink is found by its difference from black, so the canvas has to be
 * cleared to black before a measurement that follows other drawing.
 */
#include "platform/render/TextRenderer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render/Canvas.h"
#include "platform/render/PixelProbe.h"

namespace tr {
namespace {

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr int kW = 320, kH = 120;

class TextRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas_ = Canvas::createOffscreen(kW, kH);
        ASSERT_TRUE(canvas_);
        canvas_->clear(colors::black);
        text_ = std::make_unique<TextRenderer>(*canvas_);
        ASSERT_TRUE(text_->ok()) << text_->lastError();
    }

    // Covers everything drawn since the last clear, not just the latest call.
    test::Marked drawn() {
        return test::marked(canvas_->readRgba(), canvas_->width(), canvas_->height(), kBlack);
    }

    std::unique_ptr<Canvas> canvas_;
    // Declared after canvas_ so that it is destroyed first, while the canvas it was built on still
    // exists.
    std::unique_ptr<TextRenderer> text_;
};

TEST_F(TextRendererTest, TextStaysInsideItsBoxForEveryAlignment) {
    const SDL_FRect box{60, 20, 200, 80};
    struct Case {
        HAlign h;
        VAlign v;
    };
    const Case cases[] = {{HAlign::Left, VAlign::Top},
                          {HAlign::Centre, VAlign::Middle},
                          {HAlign::Right, VAlign::Bottom},
                          {HAlign::Left, VAlign::Bottom},
                          {HAlign::Right, VAlign::Top}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << int(c.h) << " v " << int(c.v));
        canvas_->clear(colors::black);
        ASSERT_TRUE(text_->draw("Wheelie 42", box, {20, colors::white, c.h, c.v}));
        const test::Marked m = drawn();
        // Has to come before the bounds checks: with no ink, minX is INT_MAX and maxX is INT_MIN,
        // and the four checks below would pass on an empty picture.
        ASSERT_GT(m.count, 100);
        EXPECT_GE(m.minX, 60);
        EXPECT_LE(m.maxX, 260);
        EXPECT_GE(m.minY, 20);
        EXPECT_LE(m.maxY, 100);
        // Ink hugs the side it is aligned to and leaves the far side empty. Vertically the font's
        // ascent and descent sit between the ink and the box, so allow for those.
        const int gap = 4;
        switch (c.h) {
        case HAlign::Left:
            EXPECT_LE(m.minX, 60 + gap);
            break;
        case HAlign::Right:
            EXPECT_GE(m.maxX, 260 - gap);
            break;
        case HAlign::Centre:
            // The middle of the box is 60 + 200 / 2 = 160 across and, for the vertical case below,
            // 20 + 80 / 2 = 60 down.
            EXPECT_LE(std::abs((m.minX + m.maxX) / 2 - 160), gap);
            break;
        }
        switch (c.v) {
        case VAlign::Top:
            EXPECT_LE(m.minY, 20 + gap + 4);
            break;
        case VAlign::Bottom:
            EXPECT_GE(m.maxY, 100 - gap - 6);
            break;
        case VAlign::Middle:
            EXPECT_LE(std::abs((m.minY + m.maxY) / 2 - 60), gap);
            break;
        }
    }
}

TEST_F(TextRendererTest, MeasureMatchesWhatIsDrawnAndColourIsKept) {
    const glm::ivec2 size = text_->measure("Trapride", 24);
    EXPECT_GT(size.x, 60);
    EXPECT_GE(size.y, 24);
    ASSERT_TRUE(text_->draw("Trapride", {10, 10, 300, 100}, {24, Color::fromBytes(255, 200, 0)}));
    const test::Marked m = drawn();
    EXPECT_LE(m.maxX - m.minX + 1, size.x);
    // The ink may be a little narrower than the measured width, because glyphs can have empty
    // space at their sides, but by no more than 6 pixels.
    EXPECT_GE(m.maxX - m.minX + 1, size.x - 6);
    EXPECT_LE(m.maxY - m.minY + 1, size.y);
    // Fully covered glyph pixels carry the requested colour; edges fade towards the background.
    const auto rgba = canvas_->readRgba();
    bool sawFullColour = false;
    for (int y = m.minY; y <= m.maxY; ++y) {
        for (int x = m.minX; x <= m.maxX; ++x) {
            const Rgba p = test::at(rgba, kW, x, y);
            // Blending over black scales all channels alike, so half coverage gives about (128,
            // 100, 0): blue stays 0 and green stays at or below red even on soft edges.
            EXPECT_EQ(p.b, 0);
            EXPECT_LE(p.g, p.r);
            sawFullColour |= p == Rgba{255, 200, 0, 255};
        }
    }
    EXPECT_TRUE(sawFullColour);

    const glm::ivec2 twoLines = text_->measure("Trapride\nTrapride", 24);
    EXPECT_EQ(twoLines.x, size.x);
    // A second line adds exactly one line height, and two equal lines are no wider than one.
    EXPECT_EQ(twoLines.y, size.y + text_->lineHeight(24));
    const glm::ivec2 wrapped = text_->measure("one two three four five six", 16, 80);
    EXPECT_LE(wrapped.x, 80);
    EXPECT_GE(wrapped.y, 3 * text_->lineHeight(16));
}

TEST_F(TextRendererTest, WrappingAndClippingKeepTextInTheBox) {
    const SDL_FRect narrow{100, 10, 90, 100};
    TextStyle wrap{16, colors::white};
    wrap.wrap = true;
    ASSERT_TRUE(text_->draw("a sentence too long for one line", narrow, wrap));
    test::Marked m = drawn();
    EXPECT_GE(m.minX, 100);
    EXPECT_LE(m.maxX, 190);
    // Ink about two line heights tall or more shows that the sentence was broken into lines and
    // not just cut off at the side.
    EXPECT_GT(m.maxY - m.minY, 2 * text_->lineHeight(16) - 4);

    canvas_->clear(colors::black);
    TextStyle clip{40, colors::white, HAlign::Centre, VAlign::Middle};
    clip.clip = true;
    // Text of size 40 in a box 20 high must spill over without the clip, so the bounds below
    // really test it.
    ASSERT_TRUE(text_->draw("OVERFLOWING", {140, 50, 40, 20}, clip));
    m = drawn();
    ASSERT_GT(m.count, 0);
    EXPECT_GE(m.minX, 140);
    // Bounds are inclusive: 40 columns from 140 end at 179, and 20 rows from 50 end at 69.
    EXPECT_LE(m.maxX, 179);
    EXPECT_GE(m.minY, 50);
    EXPECT_LE(m.maxY, 69);
    // The clip must not outlive the call.
    canvas_->rect({5, 5}, {3, 3}, 0, {colors::white});
    // (5, 5) is outside the clip box, so it would stay black if the clip were still set.
    EXPECT_EQ(canvas_->pixel(5, 5), (Rgba{255, 255, 255, 255}));
}

TEST_F(TextRendererTest, CacheReusesTexturesAndStaysBounded) {
    const SDL_FRect box{0, 0, kW, kH};
    for (int i = 0; i < 3; ++i) text_->draw("SCORE", box, {18, colors::white});
    EXPECT_EQ(text_->cachedTextures(), 1u);
    text_->draw("SCORE", box, {18, Color{1, 0, 0, 1}});
    text_->draw("SCORE", box, {22, colors::white});
    // Colour and size are both part of what identifies a cached texture, so each variant adds one
    // entry to the first.
    EXPECT_EQ(text_->cachedTextures(), 3u);

    Canvas& canvas = *canvas_;
    // The last argument is the limit on cached textures. A hundred different strings then have to
    // leave exactly 8 behind.
    TextRenderer small(canvas, TextRenderer::kDefaultFont, 8);
    ASSERT_TRUE(small.ok());
    for (int frame = 0; frame < 100; ++frame) {
        ASSERT_TRUE(small.draw("t=" + std::to_string(frame), box, {14, colors::white}));
    }
    EXPECT_EQ(small.cachedTextures(), 8u);
    // An evicted string renders again when it comes back.
    canvas.clear(colors::black);
    ASSERT_TRUE(small.draw("t=0", box, {14, colors::white}));
    EXPECT_GT(drawn().count, 10);
}

TEST_F(TextRendererTest, SurvivesTheCanvasRebuildingItsRenderer) {
    const SDL_FRect box{0, 0, 200, 50};
    ASSERT_TRUE(text_->draw("before", box, {16, colors::white}));
    ASSERT_TRUE(canvas_->resize(200, 50));
    canvas_->clear(colors::black);
    ASSERT_TRUE(text_->draw("before", box, {16, colors::white}));
    // The canvas is now 200x50, so kW and kH no longer describe the picture.
    EXPECT_GT(test::marked(canvas_->readRgba(), 200, 50, kBlack).count, 20);
    // One entry, not two: the texture from before the resize does not linger beside a new one.
    EXPECT_EQ(text_->cachedTextures(), 1u);
}

// Stands outside the fixture, whose SetUp insists on a working font. A failed load is reported
// through ok() and lastError(); after that draw returns false and measure returns zero, so callers
// need no special path.
TEST(TextRenderer, MissingFontFailsQuietly) {
    auto canvas = Canvas::createOffscreen(32, 32);
    ASSERT_TRUE(canvas);
    TextRenderer text(*canvas, "no/such/font.ttf");
    EXPECT_FALSE(text.ok());
    EXPECT_FALSE(text.lastError().empty());
    EXPECT_FALSE(text.draw("x", {0, 0, 32, 32}, {}));
    EXPECT_EQ(text.measure("x", 12), glm::ivec2(0, 0));
}

} // namespace
} // namespace tr
