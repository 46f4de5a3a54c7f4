// World 1's first level played headless for a minute of game time: the Segway rider rides it with
// the e2e tests' own winning script (tests/e2e/input/world1_level1_win.txt, read as they read it)
// and one blood burst on the way, then the level idles to the end of the minute. The figure to
// watch is simulated seconds per wall-clock second (budget: 200 or more); the same level without
// the burst runs beside it in the same process, so the cost of the 200 drops shows as the
// difference between the two.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "LevelRide.h"
#include "app/Registration.h"
#include "game/level/GameManager.h"
#include "game/riders/segway/PlayerController.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/services/Services.h"

using namespace tr;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kMinute = 60 * 60;
constexpr int kBurstFrame = 150;

AssetLibrary& assets() {
    static AssetLibrary* a = [] {
        Log::get().setSink([](Log::Level, const std::string&) {});
        Audio::get().loadClips((std::filesystem::path(TRAPRIDE_ASSETS_DIR) / "sounds").string());
        Services::ads().forceInterstitial(false);
        auto* made = new AssetLibrary;
        DataErrors errors;
        made->open(TRAPRIDE_ASSETS_DIR, errors);
        return made;
    }();
    return *a;
}

/// The engine's own physics stage, as the game installs it.
class EnginePhysics : public FrameSystem {
public:
    void physicsStep(Scene& scene, float dt) override { PhysicsSystem().physicsStep(scene, dt); }
};

void playMinute(benchmark::State& state, bool burst) {
    const bench::ShippedLevel level{"World1_Level1", bench::kInputDir / "world1_level1_win.txt"};
    EnginePhysics physics;
    for (auto _ : state) {
        state.PauseTiming();
        bench::LevelRide ride;
        if (!ride.load(assets(), level, physics)) {
            state.SkipWithError(ride.error.c_str());
            break;
        }
        state.ResumeTiming();
        for (int f = 0; f < kMinute; ++f) {
            if (burst && f == kBurstFrame && GameManager::instance && PlayerController::instance)
                GameManager::instance->ShowBlood_Created(PlayerController::instance->entity()->position());
            ride.engine->frame(kFrame);
        }
        state.PauseTiming();
        if (!ride.won()) state.SkipWithError("the ride did not win the level");
        ride.engine.reset();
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
