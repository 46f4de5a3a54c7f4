// World 2's first level played headless for a minute of game time: the father and son ride it with
// the e2e tests' own winning script (tests/e2e/input/world2_level1_win.txt) and one blood burst on
// the way, then the level idles to the end of the minute. The figure to watch is simulated seconds
// per wall-clock second (budget: 300 or more); the same ride without the burst runs beside it in the
// same process, so the cost of the burst's drops shows as the difference between the two.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "LevelRide.h"
#include "app/Registration.h"
#include "game/level/GameManager.h"
#include "game/riders/dadson/BodyPartControll_An.h"
#include "game/riders/dadson/PlayerControll_An.h"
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

class EnginePhysics : public FrameSystem {
public:
    void physicsStep(Scene& scene, float dt) override { PhysicsSystem().physicsStep(scene, dt); }
};

/// The father's torso, where the burst goes.
Entity* torso() {
    PlayerControll_An* dad = PlayerControll_An::instance.get();
    if (!dad || dad->bodyList.empty() || !dad->bodyList[0]) return nullptr;
    return dad->bodyList[0]->entity();
}

void playMinute(benchmark::State& state, bool burst) {
    const bench::ShippedLevel level{"World2_Level1", bench::kInputDir / "world2_level1_win.txt"};
    EnginePhysics physics;
    for (auto _ : state) {
        state.PauseTiming();
        bench::LevelRide ride;
        if (!ride.load(assets(), level, physics, 1)) {
            state.SkipWithError(ride.error.c_str());
            break;
        }
        state.ResumeTiming();
        for (int f = 0; f < kMinute; ++f) {
            if (burst && f == kBurstFrame && GameManager::instance)
                if (Entity* t = torso()) GameManager::instance->ShowBlood_Created(t->position());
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

static void BM_DadSonLevel1Minute_WithBurst(benchmark::State& state) { playMinute(state, true); }
static void BM_DadSonLevel1Minute_NoBurst(benchmark::State& state) { playMinute(state, false); }
BENCHMARK(BM_DadSonLevel1Minute_WithBurst)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3);
BENCHMARK(BM_DadSonLevel1Minute_NoBurst)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3);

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
