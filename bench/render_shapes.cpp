// Frame cost of the software canvas: 500 mixed outlined shapes at 1280x720, roughly the load of a
// busy scene (riders, wheels and frames, debris, blood) drawn offscreen for replays and tests.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/render/Canvas.h"

namespace {

using tr::Canvas;
using tr::Color;
using tr::ShapeStyle;

// makeScene casts i % 5 to this, so a new kind needs that 5 raised too, or no shape will ever have
// it.
enum class Kind { Rect, RoundedRect, Circle, Polygon, Capsule };

// One record serves every kind, and drawScene reads only the fields its kind needs: a is the
// centre, or one end of a capsule whose other end is b.
struct Shape {
    Kind kind;
    glm::vec2 a, b, half;
    float radius, angle;
    std::vector<glm::vec2> points;
    ShapeStyle style;
};

// The fixed seed repeats the scene on every run. Each shape draws all its random values, used or
// not, and the translucency test takes one number whatever the share, so scenes with different
// shares have the same geometry and differ only in alpha.
std::vector<Shape> makeScene(int count, float translucentShare) {
    std::mt19937 rng(7);
    auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    std::vector<Shape> shapes;
    for (int i = 0; i < count; ++i) {
        Shape s;
        s.kind = static_cast<Kind>(i % 5);
        s.a = {uni(0, 1280), uni(0, 720)};
        s.b = s.a + glm::vec2(uni(-60, 60), uni(-60, 60));
        s.half = {uni(4, 45), uni(4, 30)};
        s.radius = uni(3, 30);
        s.angle = uni(-3.2f, 3.2f);
        // Three to eight corners.
        const int sides = 3 + static_cast<int>(rng() % 6);
        for (int k = 0; k < sides; ++k) {
            const float t = 6.2831853f * static_cast<float>(k) / static_cast<float>(sides);
            // Every other vertex pulled in on some polygons makes them concave.
            const float r = (i % 2 && k % 2) ? s.radius * 0.5f : s.radius;
            // The 10 is added after the halving: with a radius of 30, corners alternate between 40
            // and 25 pixels from the centre.
            s.points.push_back(s.a + glm::vec2(std::cos(t), std::sin(t)) * (r + 10.0f));
        }
        const float alpha = uni(0, 1) < translucentShare ? 0.6f : 1.0f;
        s.style = {Color{uni(0, 1), uni(0, 1), uni(0, 1), alpha}, Color{0, 0, 0, 1}, uni(1, 3)};
        shapes.push_back(std::move(s));
    }
    return shapes;
}

// Clearing first keeps translucent shapes from blending with the previous frame.
void drawScene(Canvas& canvas, const std::vector<Shape>& shapes) {
    canvas.clear(Color::fromBytes(40, 44, 60));
    for (const Shape& s : shapes) {
        switch (s.kind) {
        case Kind::Rect:
            canvas.rect(s.a, s.half, s.angle, s.style);
            break;
        case Kind::RoundedRect:
            canvas.roundedRect(s.a, s.half, s.radius * 0.4f, s.angle, s.style);
            break;
        case Kind::Circle:
            canvas.circle(s.a, s.radius, s.style);
            break;
        case Kind::Polygon:
            canvas.polygon(s.points, s.style);
            break;
        case Kind::Capsule:
            canvas.capsule(s.a, s.b, s.radius * 0.5f, s.style);
            break;
        }
    }
    // Inside the timed loop, so drawing the canvas may have put off is counted too.
    canvas.flush();
}

// Argument: percentage of shapes painted translucent (those take SDL's slower blended path).
void BM_MixedShapes1280x720(benchmark::State& state) {
    auto canvas = Canvas::createOffscreen(1280, 720);
    if (!canvas) {
        state.SkipWithError("no offscreen canvas");
        return;
    }
    // Built once, outside the timing; an argument of 20 becomes a share of 0.2.
    const auto shapes = makeScene(500, static_cast<float>(state.range(0)) / 100.0f);
    for (auto _ : state) {
        drawScene(*canvas, shapes);
        benchmark::DoNotOptimize(canvas->pixel(640, 360));
    }
    // Has to match the count given to makeScene for the items per second to be right.
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_MixedShapes1280x720)->Arg(0)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
