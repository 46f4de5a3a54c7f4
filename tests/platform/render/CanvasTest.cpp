/*
 * Draws shapes on a canvas and checks the resulting pixels against geometry worked out separately
 * as signed distances, negative inside. A ShapeCase pairs a drawing call with such a distance
 * function, and compare() walks the pixel centres, asking a test's lambda which colour is due
 * there or whether to skip the pixel. The fill, outline and translucency tests share one table of
 * cases, and a seeded random test widens the range. The remaining tests cover drawing order,
 * degenerate input, resizing, saved PNG files and a window on SDL's dummy driver.
 */
#include "platform/render/Canvas.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include <glm/geometric.hpp>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#include <zlib.h>

#include "platform/render/PixelProbe.h"

namespace tr {
namespace {

using test::at;
using test::near;

constexpr int kSize = 96;
constexpr float kPi = 3.14159265f;
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Color kRedC = Color::fromBytes(255, 0, 0);
constexpr Color kBlueC = Color::fromBytes(0, 0, 255);
// Pixels whose centre lies this close to an edge may go either way under the rasteriser's fill
// rule and the quarter-pixel curve tolerance; everything else must be exact.
constexpr float kEdgeSlack = 0.75f;

// A null canvas is recorded here as a non-fatal failure, because ASSERT macros cannot be used in a
// function that returns a value. Callers therefore assert the pointer themselves before
// dereferencing it. The white clear is the background that the expected colours assume.
std::unique_ptr<Canvas> makeCanvas(int w = kSize, int h = kSize) {
    std::string error;
    auto canvas = Canvas::createOffscreen(w, h, &error);
    EXPECT_NE(canvas, nullptr) << error;
    if (canvas) canvas->clear(colors::white);
    return canvas;
}

// Projects p onto the line through a and b and clamps the position to 0..1, so points beyond an
// end measure to that end. The points a and b must differ, or the division is by zero.
float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Signed distance to a box of half size `half` centred at `c`, turned by `angle` (screen axes).
float boxDistance(glm::vec2 p, glm::vec2 c, glm::vec2 half, float angle, float round = 0.0f) {
    const glm::vec2 d = p - c;
    const float cs = std::cos(angle), sn = std::sin(angle);
    // Turns the offset by -angle into the box's own frame, where the sides are parallel to the
    // axes.
    const glm::vec2 local{d.x * cs + d.y * sn, -d.x * sn + d.y * cs};
    // The box is shrunk by the rounding radius here and the radius is subtracted from the result
    // below, which turns the corners into arcs. It must not exceed either half size, or the
    // shrunken box would have a negative extent.
    const glm::vec2 q = glm::abs(local) - (half - glm::vec2(round));
    // The first term counts outside the box and the second inside. With half size {10, 30} and a
    // point 5 right of the centre, q is (-5, -30), so the result is 0 + -5 = -5, the distance to
    // the nearer side.
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

// Finds the distance to the nearest edge and takes the sign from the even-odd rule: a ray towards
// +x that crosses the outline an odd number of times starts inside. The winding direction makes no
// difference, so one function serves a polygon and its reverse.
float polygonDistance(glm::vec2 p, const std::vector<glm::vec2>& poly) {
    bool inside = false;
    float best = 1e9f;
    // j trails i by one and starts at the last vertex, so the closing edge is included.
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::vec2 a = poly[i], b = poly[j];
        // Testing one end with > and the other with the negation counts a vertex at the ray's
        // height once for a side passing through it. It also skips level edges, so b.y - a.y is
        // never zero in the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
        best = std::min(best, segmentDistance(p, a, b));
    }
    return inside ? -best : best;
}

// One shape told twice: how the canvas draws it, and an independent distance function that says
// where it should be. Both must use the same numbers, or a correct canvas would fail.
struct ShapeCase {
    const char* name;
    std::function<void(Canvas&, const ShapeStyle&)> draw;
    std::function<float(glm::vec2)> distance; // negative inside
    // Reflex corners: a mitred band reaches past the true inset there, so the fill/band split is
    // not judged near them.
    std::vector<glm::vec2> reflexCorners = {};
};

const std::vector<glm::vec2> kArrow = {{10, 40}, {50, 40}, {50, 15}, {88, 48}, {50, 81}, {50, 56}, {10, 56}};
// The slots end at y = 60, which gives four reflex corners. The right-hand tooth is 13 wide, so
// two outline bands of 5 still leave a strip of fill 3 wide to check.
const std::vector<glm::vec2> kComb = {{8, 88},  {8, 10},  {30, 10}, {30, 60}, {45, 60}, {45, 10},
                                      {67, 10}, {67, 60}, {75, 60}, {75, 10}, {88, 10}, {88, 88}};
const std::vector<glm::vec2> kPentagon = {{48, 8}, {88, 38}, {72, 86}, {24, 86}, {8, 38}};

// Takes the list by value, so the shared constant stays as it is. The result is the same outline
// wound the other way, which must fill identically.
std::vector<glm::vec2> reversed(std::vector<glm::vec2> v) {
    std::reverse(v.begin(), v.end());
    return v;
}

std::vector<ShapeCase> shapeCases() {
    return {
        {"circle",
         [](Canvas& c, const ShapeStyle& s) {
             c.circle({40.3f, 50.7f}, 31.4f, s);
         },
         [](glm::vec2 p) { return glm::length(p - glm::vec2(40.3f, 50.7f)) - 31.4f; }},
        {"axis_rect",
         [](Canvas& c, const ShapeStyle& s) {
             // The left edge falls at 40 - 25.5 = 14.5, exactly on a column of pixel centres.
             // Those pixels lie within the slack and are not judged.
             c.rect({40, 50}, {25.5f, 14.25f}, 0, s);
         },
         [](glm::vec2 p) {
             return boxDistance(p, {40, 50}, {25.5f, 14.25f}, 0);
         }},
        {"rotated_rect",
         [](Canvas& c, const ShapeStyle& s) {
             c.rect({48, 48}, {38, 15}, 0.6f, s);
         },
         [](glm::vec2 p) {
             return boxDistance(p, {48, 48}, {38, 15}, 0.6f);
         }},
        {"rounded_rect",
         [](Canvas& c, const ShapeStyle& s) {
             // The radius comes before the angle here, while boxDistance takes the angle first and
             // the rounding last.
             c.roundedRect({48, 48}, {40, 24}, 12, -0.3f, s);
         },
         [](glm::vec2 p) {
             return boxDistance(p, {48, 48}, {40, 24}, -0.3f, 12);
         }},
        {"rounded_rect_on_grid",
         [](Canvas& c, const ShapeStyle& s) {
             c.roundedRect({48, 48}, {30, 20}, 8, 0, s);
         },
         [](glm::vec2 p) {
             return boxDistance(p, {48, 48}, {30, 20}, 0, 8);
         }},
        {"rect_quarter_turn",
         [](Canvas& c, const ShapeStyle& s) {
             c.rect({48, 48}, {30, 10}, 0.5f * kPi, s);
         },
         [](glm::vec2 p) {
             // A quarter turn swaps the half sizes, so the reference is an unturned box of {10,
             // 30} and does not depend on the sine and cosine of a rounded pi.
             return boxDistance(p, {48, 48}, {10, 30}, 0);
         }},
        {"circles_small_to_large",
         [](Canvas& c, const ShapeStyle& s) {
             c.circle({12, 12}, 6.3f, s);
             c.circle({70, 20}, 9.5f, s);
             c.circle({50, 64}, 28, s);
         },
         [](glm::vec2 p) {
             // The three circles are disjoint, so the smallest of their distances is the true
             // distance to the whole drawing and no outline crosses another circle.
             return std::min({glm::length(p - glm::vec2(12, 12)) - 6.3f,
                              glm::length(p - glm::vec2(70, 20)) - 9.5f,
                              glm::length(p - glm::vec2(50, 64)) - 28.0f});
         }},
        {"capsule_level",
         [](Canvas& c, const ShapeStyle& s) {
             c.capsule({20, 48}, {76, 48}, 12, s);
         },
         [](glm::vec2 p) {
             // A capsule is the set of points within the radius of its centre line, round ends
             // included.
             return segmentDistance(p, {20, 48}, {76, 48}) - 12;
         }},
        {"capsule",
         [](Canvas& c, const ShapeStyle& s) {
             c.capsule({20, 24}, {72, 70}, 14, s);
         },
         [](glm::vec2 p) {
             return segmentDistance(p, {20, 24}, {72, 70}) - 14;
         }},
        {"convex_polygon", [](Canvas& c, const ShapeStyle& s) { c.polygon(kPentagon, s); },
         [](glm::vec2 p) { return polygonDistance(p, kPentagon); }},
        {"concave_arrow",
         [](Canvas& c, const ShapeStyle& s) { c.polygon(kArrow, s); },
         [](glm::vec2 p) { return polygonDistance(p, kArrow); },
         {{50, 40}, {50, 56}}},
        {"concave_comb_reversed",
         [](Canvas& c, const ShapeStyle& s) { c.polygon(reversed(kComb), s); },
         [](glm::vec2 p) { return polygonDistance(p, kComb); },
         {{30, 60}, {45, 60}, {67, 60}, {75, 60}}},
    };
}

// Collects differences instead of failing per pixel, so a wrong shape gives one message with a
// total and an example.
struct Mismatch {
    int count = 0;
    std::string first;
};

// Compares every pixel whose centre is clearly classified by `expect` (nullopt = don't judge).
template <typename Expect>
Mismatch compare(Canvas& canvas, Expect expect) {
    // Reads the image back once; the loops then work on that copy.
    const auto rgba = canvas.readRgba();
    Mismatch m;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            // Pixel (x, y) covers a unit square, so its centre is half a unit further along both
            // axes.
            const std::optional<Rgba> want = expect(glm::vec2(x + 0.5f, y + 0.5f));
            if (!want) continue;
            const Rgba got = at(rgba, canvas.width(), x, y);
            if (near(got, *want)) continue;
            // The post-increment lets just the first mismatch through, in row order from the top.
            if (m.count++ == 0) {
                std::ostringstream os;
                os << "pixel (" << x << ',' << y << ") is " << got << ", wanted " << *want;
                m.first = os.str();
            }
        }
    }
    return m;
}

TEST(Canvas, OffscreenWorksWithoutVideoSubsystem) {
    auto canvas = makeCanvas(40, 30);
    ASSERT_TRUE(canvas);
    EXPECT_FALSE(canvas->isWindowed());
    EXPECT_EQ(canvas->width(), 40);
    EXPECT_EQ(canvas->height(), 30);
    canvas->circle({20, 15}, 8, {kRedC});
    EXPECT_EQ(canvas->pixel(20, 15), kRed);
    // Drawing offscreen must leave SDL's video subsystem uninitialised, so it can run where there
    // is no display.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_FALSE(canvas->setFullscreen(true));
    EXPECT_EQ(Canvas::createOffscreen(0, 10), nullptr);
}

TEST(Canvas, FilledShapesCoverExactlyTheirArea) {
    for (const ShapeCase& shape : shapeCases()) {
        SCOPED_TRACE(shape.name);
        auto canvas = makeCanvas();
        ASSERT_TRUE(canvas);
        // Only the fill colour is given; the outline members keep their defaults.
        shape.draw(*canvas, {kRedC});
        const Mismatch m = compare(*canvas, [&](glm::vec2 p) -> std::optional<Rgba> {
            const float d = shape.distance(p);
            if (d < -kEdgeSlack) return kRed;
            if (d > kEdgeSlack) return kWhite;
            return std::nullopt;
        });
        EXPECT_EQ(m.count, 0) << m.first;
    }
}

TEST(Canvas, OutlineIsABandInsideTheEdge) {
    constexpr float kWidth = 5.0f;
    for (const ShapeCase& shape : shapeCases()) {
        SCOPED_TRACE(shape.name);
        auto canvas = makeCanvas();
        ASSERT_TRUE(canvas);
        shape.draw(*canvas, {kRedC, kBlueC, kWidth});
        const Mismatch m = compare(*canvas, [&](glm::vec2 p) -> std::optional<Rgba> {
            const float d = shape.distance(p);
            // Pixels outside are judged before the reflex corners are exempted, so paint that
            // spills out of the shape is still caught there.
            if (d > kEdgeSlack) return kWhite;
            for (const glm::vec2 c : shape.reflexCorners) {
                if (glm::length(p - c) < 2.0f * kWidth) return std::nullopt;
            }
            // With a width of 5 and a slack of 0.75, blue is required for depths between 0.75 and
            // 4.25 and red beyond 5.75. The pixels between those ranges may be either.
            if (d < -kWidth - kEdgeSlack) return kRed;
            if (d < -kEdgeSlack && d > -kWidth + kEdgeSlack) return kBlue;
            return std::nullopt;
        });
        EXPECT_EQ(m.count, 0) << m.first;
    }
}

TEST(Canvas, RandomShapesMatchTheirGeometry) {
    // Positions on whole and half pixels are where SDL's software fast paths and our rounding
    // interact, so two thirds of the shapes sit exactly on the grid. Translucent paint shows any
    // pixel that two triangles both claim.
    std::mt19937 rng(1234);
    // The generator has a fixed seed, and both helpers draw from it. Adding, removing or
    // reordering a draw changes the shapes that follow, so a shape number in a failure message
    // holds just for this sequence.
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto coord = [&](float lo, float hi) {
        const float v = uniform(lo, hi);
        switch (rng() % 3) {
        case 0:
            return std::round(v);
        case 1:
            return std::round(v) + 0.5f;
        default:
            return v;
        }
    };
    constexpr float kSlack = 1.0f; // half a pixel of vertex rounding plus curve sag
    auto canvas = makeCanvas(64, 64);
    ASSERT_TRUE(canvas);
    int failures = 0;
    // Stops after five bad shapes, since one fault tends to break many.
    for (int i = 0; i < 600 && failures < 5; ++i) {
        const glm::vec2 c{coord(20, 44), coord(20, 44)};
        const glm::vec2 half{coord(3, 18), coord(3, 18)};
        // Half of the shapes, on average, are left unturned so that axis-aligned drawing is well
        // covered.
        const float angle = (rng() % 2) ? 0.0f : uniform(-3.2f, 3.2f);
        const float radius = coord(1, 16);
        const glm::vec2 b{coord(16, 48), coord(16, 48)};
        const bool outlined = rng() % 2;
        const float width = outlined ? coord(1, 4) : 0.0f;
        const Color fill = (rng() % 3) ? kRedC : Color{1, 0, 0, 0.5f};
        // Half red over white leaves red at 255 and brings green and blue to 127.5, stored as 128.
        // Paint applied twice would give about 64.
        const Rgba fillPixel = fill.isOpaque() ? kRed : Rgba{255, 128, 128, 255};
        const Color band = (rng() % 2) ? kBlueC : Color{0, 0, 1, 0.5f};
        const Rgba bandPixel = band.isOpaque() ? kBlue : Rgba{128, 128, 255, 255};
        std::function<float(glm::vec2)> distance;
        const int kind = static_cast<int>(rng() % 4);
        canvas->clear(colors::white);
        const ShapeStyle style{fill, band, width};
        switch (kind) {
        case 0:
            canvas->circle(c, radius + 2, style);
            distance = [=](glm::vec2 p) { return glm::length(p - c) - (radius + 2); };
            break;
        case 1:
            canvas->rect(c, half, angle, style);
            distance = [=](glm::vec2 p) { return boxDistance(p, c, half, angle); };
            break;
        case 2: {
            // The radius is capped at the smaller half size, because both the drawing and
            // boxDistance are meant to describe the same rounded box.
            const float r = std::min({radius, half.x, half.y});
            canvas->roundedRect(c, half, r, angle, style);
            // Captures by value because r ends with this case block, while the function is called
            // after the switch.
            distance = [=](glm::vec2 p) { return boxDistance(p, c, half, angle, r); };
            break;
        }
        default:
            canvas->capsule(c, b, radius, style);
            distance = [=](glm::vec2 p) { return segmentDistance(p, c, b) - radius; };
            break;
        }
        const Mismatch m = compare(*canvas, [&](glm::vec2 p) -> std::optional<Rgba> {
            const float d = distance(p);
            if (d > kSlack) return kWhite;
            if (!outlined) return d < -kSlack ? std::optional(fillPixel) : std::nullopt;
            // With translucent paint this also shows that fill and band do not overlap: fillPixel
            // and bandPixel are each blended with white alone, so fill continuing under the band
            // would mix the two colours.
            if (d < -width - kSlack) return fillPixel;
            if (d < -kSlack && d > -width + kSlack) return bandPixel;
            return std::nullopt;
        });
        if (m.count != 0) {
            ++failures;
            ADD_FAILURE() << "shape " << i << " kind " << kind << " at " << c.x << "," << c.y << " half "
                          << half.x << "," << half.y << " r " << radius << " angle " << angle << " w "
                          << width << ": " << m.count << " wrong, first " << m.first;
        }
    }
}

TEST(Canvas, OutlineWithoutFillAndOutlineWiderThanShape) {
    auto canvas = makeCanvas();
    ASSERT_TRUE(canvas);
    canvas->circle({24, 24}, 20, {colors::transparent, kBlueC, 3});
    canvas->circle({70, 70}, 6, {kRedC, kBlueC, 10});
    EXPECT_EQ(canvas->pixel(24, 24), kWhite); // hollow
    // The centre (24.5, 5.5) is about 18.5 from the circle's centre, so it lies 1.5 inside the
    // edge and within the band of 3.
    EXPECT_EQ(canvas->pixel(24, 5), kBlue);   // band at the top edge
    // The band of 10 is wider than the radius of 6, which would put the inner edge at radius -4.
    EXPECT_EQ(canvas->pixel(70, 70), kBlue);  // all band, no inverted fill
    // About 8.5 from the centre: beyond the radius of 6, yet within reach of a band that grew
    // outwards.
    EXPECT_EQ(canvas->pixel(70, 78), kWhite); // and nothing outside
}

TEST(Canvas, LaterShapesCoverEarlierOnesAcrossBlendModes) {
    auto canvas = makeCanvas();
    ASSERT_TRUE(canvas);
    // Opaque, translucent, opaque: the software path submits these as separate runs, which must
    // keep drawing order.
    canvas->rect({48, 48}, {40, 40}, 0, {kRedC});
    canvas->circle({48, 48}, 30, {Color{0, 1, 0, 0.5f}});
    canvas->rect({48, 48}, {8, 8}, 0, {kBlueC});
    EXPECT_EQ(canvas->pixel(48, 48), kBlue);
    // This point is 22.5 above the centre, inside the green circle but clear of the blue square,
    // so it shows half green over red. Painting in another order would give a different colour.
    EXPECT_TRUE(near(canvas->pixel(48, 25), {128, 128, 0, 255})) << canvas->pixel(48, 25);
    EXPECT_EQ(canvas->pixel(12, 12), kRed);
    EXPECT_EQ(canvas->pixel(2, 2), kWhite);
}

TEST(Canvas, TranslucentShapesBlendOnceAcrossTriangleSeams) {
    const Color halfRed{1, 0, 0, 0.5f};
    for (const ShapeCase& shape : shapeCases()) {
        SCOPED_TRACE(shape.name);
        auto canvas = makeCanvas();
        ASSERT_TRUE(canvas);
        shape.draw(*canvas, {halfRed});
        const Mismatch m = compare(*canvas, [&](glm::vec2 p) -> std::optional<Rgba> {
            // Pixels painted twice where triangles meet would show green and blue near 64 instead
            // of 128. Only the interior is judged, because that is where the seams run.
            if (shape.distance(p) < -kEdgeSlack) return Rgba{255, 128, 128, 255};
            return std::nullopt;
        });
        EXPECT_EQ(m.count, 0) << m.first;
    }
}

TEST(Canvas, ThickLinesAndPolylines) {
    auto canvas = makeCanvas();
    ASSERT_TRUE(canvas);
    canvas->line({10, 80}, {85, 15}, 8, kRedC);
    const glm::vec2 zigzag[] = {{10, 10}, {40, 30}, {70, 10}};
    canvas->polyline(zigzag, 4, kBlueC);
    const Mismatch m = compare(*canvas, [&](glm::vec2 p) -> std::optional<Rgba> {
        // The line is treated as a turned box with square ends: centred midway between its end
        // points, half its length of about 99 one way and half its thickness of 8 the other.
        const float dLine = boxDistance(p, {47.5f, 47.5f}, {glm::length(glm::vec2(75, 65)) / 2, 4},
                                        std::atan2(-65.0f, 75.0f));
        const float dZig =
            std::min(segmentDistance(p, zigzag[0], zigzag[1]), segmentDistance(p, zigzag[1], zigzag[2])) -
            2.0f;
        // The x limits stay 2 clear of the ends at 10 and 70, so the result does not depend on how
        // the ends are finished.
        if (p.x > 12 && p.x < 68 && dZig < -kEdgeSlack) return kBlue;
        if (dZig < 4.0f) return std::nullopt; // mitre tip and square ends
        if (dLine < -kEdgeSlack) return kRed;
        if (dLine > kEdgeSlack) return kWhite;
        return std::nullopt;
    });
    EXPECT_EQ(m.count, 0) << m.first;
}

TEST(Canvas, TriangleListsKeepEveryTriangle) {
    // Right-angled triangles sharing a leg, in the vertex order that SDL's software renderer takes
    // for a rectangle split along its diagonal when the two share vertices: it would fill one box
    // and lose the other triangle.
    const std::vector<glm::vec2> plank = {{90, 48}, {6, 48}, {6, 44}, {90, 48}, {90, 52}, {6, 48}};
    // The four corners of the slanted strip that the two triangles form together. Losing either
    // triangle leaves half of it white.
    const std::vector<glm::vec2> outline = {{6, 44}, {90, 48}, {90, 52}, {6, 48}};
    // Opaque paint shows a missing triangle; translucent paint also shows a diagonal covered
    // twice.
    for (const Color color : {kRedC, Color{1, 0, 0, 0.5f}}) {
        auto canvas = makeCanvas();
        ASSERT_TRUE(canvas);
        canvas->triangles(plank, color);
        const Rgba inside = color.isOpaque() ? kRed : Rgba{255, 128, 128, 255};
        const Mismatch m = compare(*canvas, [&](glm::vec2 p) -> std::optional<Rgba> {
            const float d = polygonDistance(p, outline);
            if (d < -kEdgeSlack) return inside;
            if (d > kEdgeSlack) return kWhite;
            return std::nullopt;
        });
        EXPECT_EQ(m.count, 0) << m.first;
    }
}

TEST(Canvas, DegenerateShapesDrawNothing) {
    auto canvas = makeCanvas(32, 32);
    ASSERT_TRUE(canvas);
    // The three lists fail in different ways: too few points, points on one line, and a single
    // point repeated. None of them encloses an area.
    const glm::vec2 two[] = {{1, 1}, {30, 30}};
    const glm::vec2 straight[] = {{1, 1}, {15, 15}, {30, 30}};
    const glm::vec2 repeated[] = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
    const ShapeStyle style{kRedC, kBlueC, 2};
    canvas->polygon(two, style);
    canvas->polygon(straight, style);
    canvas->polygon(repeated, style);
    canvas->circle({16, 16}, 0, style);
    // NaN compares false with everything, so a test such as radius <= 0 would let it through.
    canvas->circle({16, 16}, std::nanf(""), style);
    canvas->rect({16, 16}, {0, 10}, 0, style);
    canvas->capsule({16, 16}, {16, 16}, -1, style);
    // Equal end points give the line no direction from which to build its width.
    canvas->line({3, 3}, {3, 3}, 4, kRedC);
    const auto rgba = canvas->readRgba();
    EXPECT_EQ(test::marked(rgba, 32, 32, kWhite).count, 0);
}

TEST(Canvas, ResizeKeepsDrawingInTheNewBounds) {
    auto canvas = makeCanvas(16, 16);
    ASSERT_TRUE(canvas);
    ASSERT_TRUE(canvas->resize(64, 24));
    EXPECT_EQ(canvas->width(), 64);
    EXPECT_EQ(canvas->height(), 24);
    canvas->clear(colors::white);
    // Covers x from 54 to 62 and y from 18 to 22, wholly outside the former 16 by 16 area, so
    // stale bounds would clip it away.
    canvas->rect({58, 20}, {4, 2}, 0, {kRedC});
    const auto rgba = canvas->readRgba();
    ASSERT_EQ(rgba.size(), 64u * 24u * 4u);
    EXPECT_EQ(at(rgba, 64, 60, 21), kRed);
    EXPECT_EQ(canvas->pixel(60, 21), kRed);
    // Column 64 is one past the last. Reading outside the canvas gives a default Rgba instead of
    // failing.
    EXPECT_EQ(canvas->pixel(64, 0), Rgba{});
    EXPECT_EQ(canvas->pixel(-1, 0), Rgba{});
    EXPECT_FALSE(canvas->resize(0, 5));
    // A refused resize leaves the earlier size in place.
    EXPECT_EQ(canvas->width(), 64);
}

// A canvas saved as a PNG under the temporary folder and read back (the file removed again): the
// file's bytes, and its pixels decoded as RGBA. On a failed save or decode the pixels are empty.
struct SavedPng {
    std::vector<unsigned char> bytes;
    std::vector<std::uint8_t> rgba;
    // channels is the number stored in the file, even though rgba is expanded to four per pixel.
    int w = 0, h = 0, channels = 0;
};
SavedPng saveAndRead(Canvas& canvas, const std::string& name) {
    SavedPng out;
    // The process id keeps test processes running side by side from overwriting each other's file.
    const auto path =
        std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".png");
    if (!canvas.savePng(path.string())) {
        ADD_FAILURE() << "saving " << path << " failed: " << canvas.lastError();
        return out;
    }
    {
        // The stream closes at the end of this block, before the file is removed.
        std::ifstream in(path, std::ios::binary);
        out.bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::remove(path);
    unsigned char* image = stbi_load_from_memory(out.bytes.data(), static_cast<int>(out.bytes.size()), &out.w,
                                                 &out.h, &out.channels, 4);
    if (!image) {
        ADD_FAILURE() << "the saved file does not decode";
        return out;
    }
    // Copies the pixels out before the decoder's own buffer is freed.
    out.rgba.assign(image, image + std::size_t(out.w) * std::size_t(out.h) * 4);
    stbi_image_free(image);
    return out;
}

TEST(Canvas, SavePngWritesADecodableImage) {
    auto canvas = makeCanvas(50, 30);
    ASSERT_TRUE(canvas);
    canvas->clear(Color::fromBytes(10, 20, 30));
    // Fills x from 30 to 50 and y from 0 to 10, the top right corner, so an image saved upside
    // down or mirrored fails the checks below.
    canvas->rect({40, 5}, {10, 5}, 0, {kRedC});
    const SavedPng png = saveAndRead(*canvas, "canvas_png");
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Must hold before the comparison, which reads as many bytes as the signature has.
    ASSERT_GE(png.bytes.size(), sizeof signature);
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), png.bytes.begin()));
    ASSERT_FALSE(png.rgba.empty());
    EXPECT_EQ(png.w, 50);
    EXPECT_EQ(png.h, 30);
    EXPECT_EQ(png.rgba, canvas->readRgba());
    EXPECT_EQ(at(png.rgba, 50, 45, 2), kRed);
    EXPECT_EQ(at(png.rgba, 0, 0, 29), (Rgba{10, 20, 30, 255}));

    // The missing folder makes the save fail; it is reported by the return value and the folder is
    // not created on the way.
    EXPECT_FALSE(
        canvas->savePng((std::filesystem::temp_directory_path() / "no_such_dir" / "x.png").string()));
}

// A screenshot is what a screen shows: colour only, whatever alpha blending left in the image.
TEST(Canvas, SavePngWritesTheColoursWithoutAlpha) {
    auto canvas = makeCanvas(20, 10);
    ASSERT_TRUE(canvas);
    canvas->clear(Color::fromBytes(10, 20, 30, 128));
    canvas->rect({15, 5}, {4, 4}, 0, {kRedC});
    const SavedPng png = saveAndRead(*canvas, "canvas_rgb");
    ASSERT_FALSE(png.rgba.empty());
    EXPECT_EQ(png.channels, 3);
    std::vector<std::uint8_t> shown = canvas->readRgba();
    ASSERT_EQ(at(shown, 20, 0, 0), (Rgba{10, 20, 30, 128})) << "the image itself keeps its alpha";
    // The decoder fills in 255 where a file has no alpha, so the expected copy gets the same value
    // in its fourth bytes.
    for (std::size_t i = 3; i < shown.size(); i += 4) shown[i] = 255;
    EXPECT_EQ(png.rgba, shown);
}

TEST(Canvas, WindowModeOnHeadlessVideoDriver) {
    // The dummy driver gives a real SDL window with no display, so this runs anywhere.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string error;
    // SDL reads the driver hint when its video subsystem starts, so the hint has to be set before
    // the window is created.
    auto canvas = Canvas::createWindow({"test", 80, 60, false, false, false}, &error);
    ASSERT_NE(canvas, nullptr) << error;
    EXPECT_TRUE(canvas->isWindowed());
    EXPECT_EQ(canvas->width(), 80);
    EXPECT_EQ(canvas->height(), 60);
    canvas->clear(colors::white);
    canvas->circle({40, 30}, 10, {kRedC});
    EXPECT_EQ(canvas->pixel(40, 30), kRed);
    EXPECT_EQ(canvas->pixel(5, 5), kWhite);
    canvas->present();

    EXPECT_FALSE(canvas->isFullscreen());
    EXPECT_TRUE(canvas->toggleFullscreen()) << canvas->lastError();
    EXPECT_TRUE(canvas->isFullscreen());
    // The return value reports success, not the new state: this second toggle returns true while
    // the canvas leaves fullscreen.
    EXPECT_TRUE(canvas->toggleFullscreen()) << canvas->lastError();
    EXPECT_FALSE(canvas->isFullscreen());
    // Destroying the canvas must shut the video subsystem down again, which the next line checks.
    canvas.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    // Clears the override so that later tests in this process do not inherit the dummy driver.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, nullptr, SDL_HINT_OVERRIDE);
}

// A full-size frame is deflated in pieces made side by side: the joined stream must decode to the
// same pixels, and its checksum (which the image decoder does not look at) must hold for zlib.
TEST(Canvas, SavePngOfAFullFrameIsOneValidStream) {
    auto canvas = makeCanvas(1280, 720);
    ASSERT_TRUE(canvas);
    canvas->clear(Color::fromBytes(40, 90, 160));
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255), x(0, 1279), y(0, 719);
    // Different shapes all the way down, so that every piece holds something of its own.
    for (int i = 0; i < 400; ++i) {
        // The order in which the three arguments are evaluated is up to the compiler, so colours
        // may differ between builds. The test compares the file with this same canvas and does not
        // depend on them.
        const Color c =
            Color::fromBytes(std::uint8_t(byte(rng)), std::uint8_t(byte(rng)), std::uint8_t(byte(rng)));
        canvas->rect({float(x(rng)), float(y(rng))}, {float(5 + x(rng) % 80), float(5 + y(rng) % 60)}, 0,
                     {c});
    }
    const SavedPng png = saveAndRead(*canvas, "canvas_full");
    ASSERT_FALSE(png.rgba.empty());
    ASSERT_EQ(png.w, 1280);
    ASSERT_EQ(png.h, 720);
    EXPECT_TRUE(png.rgba == canvas->readRgba());
    const std::vector<unsigned char>& bytes = png.bytes;
    const int w = png.w, h = png.h;

    const std::string tag = "IDAT";
    // Finds the first image data chunk. A PNG chunk is a four-byte length, a four-byte tag, the
    // data and a four-byte check, so the length sits just before the tag.
    const auto at = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
    ASSERT_NE(at, bytes.end());
    ASSERT_GE(at - bytes.begin(), 4);
    // The length is stored with its highest byte first.
    const std::size_t length = std::size_t(at[-4]) << 24 | std::size_t(at[-3]) << 16 |
                               std::size_t(at[-2]) << 8 | std::size_t(at[-1]);
    ASSERT_GE(std::size_t(bytes.end() - at), length + 8) << "the tag, the data and its check";
    // One filter byte per row ahead of its pixels; an opaque frame is written as RGB (colour type 2).
    ASSERT_EQ(bytes[25], 2);
    // Room for exactly the expected data: (1280 * 3 + 1) * 720 = 2,765,520 bytes.
    std::vector<unsigned char> raw(std::size_t(w * 3 + 1) * std::size_t(h));
    uLongf rawLength = uLongf(raw.size());
    // uncompress verifies the stream's Adler-32 checksum and needs the complete stream, so it must
    // all be in this one chunk.
    EXPECT_EQ(uncompress(raw.data(), &rawLength, &*(at + 4), uLong(length)), Z_OK);
    // A stream that is valid but too short still returns Z_OK; the updated length reveals it.
    EXPECT_EQ(rawLength, raw.size());
}

} // namespace
} // namespace tr
