// What scenery costs under the scenery culler: World1_Level1 with 200 or 2,000 pieces of scenery
// (trees of three sprites) under one Enviroment_showhide_Obj, ridden with the keys of its winning
// script, each frame simulated and drawn by the software renderer at 1280x720. The culler keeps
// only the pieces within 80 m of the rider active. Spread all along the track, ten times the trees
// put ten times as many in view, and filling their pixels is what a frame costs; with the extra
// pieces far off the track (another stretch of a longer world) a frame should cost what the 200
// cost. Compare the figures:
//   scenery_culler --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <algorithm>
#include <memory>
#include <string>

#include "LevelMinute.h"
#include "game/hazards/Enviroment_showhide_Obj.h"
#include "platform/render/Canvas.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/UiPainter.h"

using namespace tr;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kFrames = 20 * 60; // the ride to the finish takes about 20 s
constexpr const char* kLevel = "World1_Level1";

struct Level {
    PhysicsSystem physics;
    bench::LevelRide ride;
    std::unique_ptr<Canvas> canvas = Canvas::createOffscreen(1280, 720);
    std::unique_ptr<TextRenderer> text = std::make_unique<TextRenderer>(*canvas);
    std::unique_ptr<RenderSystem> render;

    bool load(int scenery, bool culled, int alongTrack) {
        render = std::make_unique<RenderSystem>(canvas.get(), text.get());
        render->setInterface(&UiPainter::draw);
        return ride.load(bench::quietAssets(), bench::withWinningScript(kLevel), physics, 3,
                         [&](Scene& scene) { plant(scene, scenery, culled, alongTrack); });
    }
    static void plant(Scene& scene, int scenery, bool culled, int alongTrack) {
        Entity* culler = scene.createEntity("Scenery");
        const float from = -60.f, to = 300.f;
        for (int i = 0; i < scenery; ++i) {
            Entity* tree = scene.createEntity("Tree" + std::to_string(i), culler);
            // Beyond the first alongTrack pieces, the rest stand far off the track (another stretch of a
            // longer world): never near the rider, never in view.
            const int n = std::min(scenery, alongTrack);
            if (i < n)
                tree->setLocalPosition({from + (to - from) * float(i) / float(n), 0.f, 2.f});
            else
                tree->setLocalPosition({from + (to - from) * float(i - n) / float(scenery - n), 400.f, 2.f});
            auto* trunk = tree->add<Sprite>();
            trunk->shape = SpriteShape::Rect;
            trunk->size = {0.3f, 1.6f};
            trunk->offset = {0.f, 0.8f};
            trunk->color = Color::fromBytes(110, 80, 50);
            trunk->sortingOrder = -20;
            for (int k = 0; k < 2; ++k) {
                auto* crown = tree->add<Sprite>();
                crown->shape = SpriteShape::Circle;
                crown->radius = 0.8f - 0.2f * float(k);
                crown->offset = {0.f, 1.9f + 0.5f * float(k)};
                crown->color = Color::fromBytes(60, std::uint8_t(140 + 30 * k), 70);
                crown->outlineColor = Color::fromBytes(30, 80, 40);
                crown->outlineWidth = 0.03f;
                crown->sortingOrder = -19;
            }
        }
        if (culled) culler->add<Enviroment_showhide_Obj>();
    }
    int active() const {
        int n = 0;
        Entity* c = ride.engine->activeScene()->find("Scenery", true);
        for (std::size_t i = 0; i < c->childCount(); ++i) n += c->child(i)->activeSelf() ? 1 : 0;
        return n;
    }
};

void BM_SceneryCulledRide(benchmark::State& state) {
    const int scenery = int(state.range(0));
    long long frames = 0;
    double activeSum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Level l;
        if (!l.load(scenery, state.range(1) != 0, int(state.range(2)))) {
            state.SkipWithError(l.ride.error.c_str());
            return;
        }
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) {
            l.ride.engine->frame(kFrame);
            l.render->drawFrame(*l.ride.engine);
            if (f % 60 == 0) activeSum += l.active();
        }
        frames += kFrames;
    }
    state.counters["ms_per_frame"] = benchmark::Counter(
        double(frames) / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["active_scenery"] = activeSum / double(state.iterations() * (kFrames / 60));
}

} // namespace

// Arguments: pieces of scenery, whether the culler holds them (0: the same without it, for scale),
// and how many of them stand along the track (the rest far off it). No scenery at all is the floor.
BENCHMARK(BM_SceneryCulledRide)
    ->Args({0, 1, 0})
    ->Args({200, 1, 200})
    ->Args({2000, 1, 2000})
    ->Args({2000, 0, 2000})
    ->Args({2000, 1, 200})
    ->Args({2000, 0, 200})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
