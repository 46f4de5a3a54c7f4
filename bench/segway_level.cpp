// World 1's first level played headless for a minute of game time: the Segway rider rides it to
// the finish with one blood burst on the way, then the level idles to the end of the minute. The
// figure to watch is simulated seconds per wall-clock second (budget: 200 or more); the same level
// without the burst runs beside it in the same process, so the cost of the 200 drops shows as the
// difference between the two.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/Registration.h"
#include "game/level/GameManager.h"
#include "game/riders/segway/PlayerController.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/AssetLibrary.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/services/Services.h"

using namespace tr;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kMinute = 60 * 60;

/// The level's winning ride: frame of each key change (the e2e input script, at 60 frames a second).
struct KeyAt {
    int frame;
    Key key;
    bool down;
};
constexpr KeyAt kRide[] = {{29, Key::Right, true},  {196, Key::Space, true},  {202, Key::Space, false},
                           {271, Key::Space, true}, {277, Key::Space, false}, {466, Key::Space, true},
                           {472, Key::Space, false}};
constexpr int kBurstFrame = 150;

class Keys : public FrameSystem {
public:
    int frame = 0;
    void input(Engine& e) override {
        for (const KeyAt& k : kRide)
            if (k.frame == frame) e.input().keyEvent(k.key, k.down);
        ++frame;
    }
};

struct Level {
    AssetLibrary assets;
    std::unique_ptr<Engine> engine;
    Keys keys;

    bool load() {
        keys = Keys{};
        engine = std::make_unique<Engine>();
        engine->setAssets(&assets);
        PhysicsSystem::install(*engine);
        engine->addSystem(&keys);
        Random::get().seed(3);
        // Built directly, so the bench does not depend on the scene's place in the build order.
        Scene& scene = engine->newScene("World1_Level1");
        DataErrors errors;
        if (!assets.buildScene(scene, errors)) return false;
        for (std::size_t i = 0; i < scene.roots().size(); ++i)
            engine->createBehaviours(scene.roots()[i].get());
        return true;
    }
    void play(bool burst) {
        for (int f = 0; f < kMinute; ++f) {
            if (burst && f == kBurstFrame && GameManager::instance && PlayerController::instance)
                GameManager::instance->ShowBlood_Created(PlayerController::instance->entity()->position());
            engine->frame(kFrame);
        }
    }
};

Level& level() {
    static Level* l = [] {
        Log::get().setSink([](Log::Level, const std::string&) {});
        Audio::get().loadClips((std::filesystem::path(TRAPRIDE_ASSETS_DIR) / "sounds").string());
        Services::ads().forceInterstitial(false);
        auto* made = new Level;
        DataErrors errors;
        made->assets.open(TRAPRIDE_ASSETS_DIR, errors);
        return made;
    }();
    return *l;
}

void playMinute(benchmark::State& state, bool burst) {
    Level& l = level();
    for (auto _ : state) {
        state.PauseTiming();
        if (!l.load()) {
            state.SkipWithError("World1_Level1 does not load");
            break;
        }
        state.ResumeTiming();
        l.play(burst);
        state.PauseTiming();
        if (!GameManager::instance || !GameManager::instance->isVictory)
            state.SkipWithError("the ride did not win the level");
        l.engine.reset();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] =
        benchmark::Counter(60.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

static void BM_SegwayLevel1Minute_WithBurst(benchmark::State& state) { playMinute(state, true); }
static void BM_SegwayLevel1Minute_NoBurst(benchmark::State& state) { playMinute(state, false); }
BENCHMARK(BM_SegwayLevel1Minute_WithBurst)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3);
BENCHMARK(BM_SegwayLevel1Minute_NoBurst)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3);

int main(int argc, char** argv) {
    std::string error;
    if (!tr::registerTypesOnce(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
