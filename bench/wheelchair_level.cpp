// World 4's last level played headless for a minute of game time: the rocket wheelchair rides it
// to the finish with its e2e winning script (rocket bursts, leans, landings), then the level idles
// to the end of the minute. The figure to watch is simulated seconds per wall-clock second (budget:
// 300 or more). The same level with the rider left standing at the start runs beside it in the
// same process: the difference is the cost of the ride itself (contacts, rocket, flame, sounds).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/Registration.h"
#include "game/level/GameManager.h"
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
constexpr const char* kLevel = "World4_Level8";

/// The level's winning ride, as in tests/e2e/input/world4_level8_win.txt (seconds from the start).
struct KeyAt {
    double at;
    Key key;
    bool down;
};
constexpr KeyAt kRide[] = {{0.30, Key::Right, true},  {2.00, Key::Space, true}, {2.70, Key::Space, false},
                           {4.00, Key::C, true},      {4.50, Key::C, false},    {6.10, Key::Space, true},
                           {6.40, Key::C, true},      {6.60, Key::C, false},    {7.30, Key::Space, false},
                           {10.40, Key::Space, true}, {10.70, Key::C, true},    {10.90, Key::C, false},
                           {11.50, Key::Space, false}};

/// Feeds each key in the first frame whose clock has reached it, as the scripted input does.
class Keys : public FrameSystem {
public:
    bool ride = true;
    int frame = 0;
    void input(Engine& e) override {
        const double now = frame * double(kFrame);
        const double before = (frame - 1) * double(kFrame);
        if (ride)
            for (const KeyAt& k : kRide)
                if (k.at <= now + 1e-9 && (frame == 0 || k.at > before + 1e-9))
                    e.input().keyEvent(k.key, k.down);
        ++frame;
    }
};

struct Level {
    AssetLibrary assets;
    std::unique_ptr<Engine> engine;
    Keys keys;

    bool load(bool ride) {
        keys = Keys{};
        keys.ride = ride;
        engine = std::make_unique<Engine>();
        engine->setAssets(&assets);
        PhysicsSystem::install(*engine);
        engine->addSystem(&keys);
        Random::get().seed(7);
        // Built directly, so the bench does not depend on the scene's place in the build order.
        Scene& scene = engine->newScene(kLevel);
        DataErrors errors;
        if (!assets.buildScene(scene, errors)) return false;
        for (std::size_t i = 0; i < scene.roots().size(); ++i)
            engine->createBehaviours(scene.roots()[i].get());
        return true;
    }
    void play() {
        for (int f = 0; f < kMinute; ++f) engine->frame(kFrame);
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

void playMinute(benchmark::State& state, bool ride) {
    Level& l = level();
    for (auto _ : state) {
        state.PauseTiming();
        if (!l.load(ride)) {
            state.SkipWithError("World4_Level8 does not load");
            break;
        }
        state.ResumeTiming();
        l.play();
        state.PauseTiming();
        const bool won = GameManager::instance && GameManager::instance->isVictory;
        if (ride && !won) state.SkipWithError("the ride did not win the level");
        l.engine.reset();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] =
        benchmark::Counter(60.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

static void BM_WheelchairLevel8Minute_Ride(benchmark::State& state) { playMinute(state, true); }
static void BM_WheelchairLevel8Minute_Standing(benchmark::State& state) { playMinute(state, false); }
BENCHMARK(BM_WheelchairLevel8Minute_Ride)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3);
BENCHMARK(BM_WheelchairLevel8Minute_Standing)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3);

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
