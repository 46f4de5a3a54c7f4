// World 3's fourth level played headless for a minute of game time: the hopping zombie rides it to
// the finish with the keys of its e2e winning script, then the level idles to the end of the
// minute. The figure to watch is simulated seconds per wall-clock second (budget: 300 or more).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/Registration.h"
#include "game/level/GameManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/AssetLibrary.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/services/Services.h"

using namespace tr;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kMinute = 60 * 60;
constexpr const char* kLevel = "World3_Level4";

struct Level {
    AssetLibrary assets;
    InputScript ride;
    std::unique_ptr<ScriptedInput> keys;
    std::unique_ptr<Engine> engine;

    bool load() {
        engine = std::make_unique<Engine>();
        engine->setAssets(&assets);
        PhysicsSystem::install(*engine);
        keys = std::make_unique<ScriptedInput>(ride);
        engine->addSystem(keys.get());
        Random::get().seed(3);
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

Level* level() {
    static Level* l = []() -> Level* {
        Log::get().setSink([](Log::Level, const std::string&) {});
        Audio::get().loadClips((std::filesystem::path(TRAPRIDE_ASSETS_DIR) / "sounds").string());
        Services::ads().forceInterstitial(false);
        auto* made = new Level;
        DataErrors errors;
        made->assets.open(TRAPRIDE_ASSETS_DIR, errors);
        const auto script = std::filesystem::path(TRAPRIDE_ASSETS_DIR) / ".." / "tests" / "e2e" / "input" /
                            "world3_level4_win.txt";
        InputScriptResult r = InputScript::load(script);
        if (!r.ok()) {
            std::fprintf(stderr, "%s\n", r.errors.front().text().c_str());
            return nullptr;
        }
        made->ride = std::move(r.script);
        return made;
    }();
    return l;
}

void BM_ZombieLevel4Minute(benchmark::State& state) {
    Level* l = level();
    if (!l) {
        state.SkipWithError("the winning script of World3_Level4 does not load");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!l->load()) {
            state.SkipWithError("World3_Level4 does not load");
            break;
        }
        state.ResumeTiming();
        l->play();
        state.PauseTiming();
        if (!GameManager::instance || !GameManager::instance->isVictory)
            state.SkipWithError("the ride did not win the level");
        l->engine.reset();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] =
        benchmark::Counter(60.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_ZombieLevel4Minute)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3);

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
