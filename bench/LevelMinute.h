#pragma once
// A shipped level played headless for a fixed stretch of game time, the way the per-world level
// benchmarks measure it: a fresh engine each iteration (built outside the timing), the frames
// timed, and the ride's result checked afterwards. The figure is simulated seconds per wall-clock
// second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>

#include "BenchMain.h"
#include "LevelRide.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/services/Services.h"

namespace bench {

inline constexpr float kFrame = 1.f / 60.f;
inline constexpr int kMinute = 60 * 60;

/// The game's assets, opened once for the whole process, with the log, the sounds and the ads as a
/// headless ride wants them.
inline tr::AssetLibrary& quietAssets() {
    static tr::AssetLibrary* a = [] {
        tr::Log::get().setSink([](tr::Log::Level, const std::string&) {});
        tr::Audio::get().loadClips((std::filesystem::path(TRAPRIDE_ASSETS_DIR) / "sounds").string());
        tr::Services::ads().forceInterstitial(false);
        auto* made = new tr::AssetLibrary;
        tr::DataErrors errors;
        made->open(TRAPRIDE_ASSETS_DIR, errors);
        return made;
    }();
    return *a;
}

/// A level of the build order ridden with its e2e winning script.
inline ShippedLevel withWinningScript(const std::string& scene) {
    return {scene, kInputDir / (lower(scene) + "_win.txt")};
}

struct TimedRide {
    ShippedLevel level;
    std::uint64_t seed = 3;
    int frames = kMinute;
    /// False where the ride is not meant to reach the finish (a rider left standing).
    bool mustWin = true;
    /// Called before each frame with its number, for what a benchmark adds on the way.
    std::function<void(LevelRide&, int)> beforeFrame;
};

inline void timeRide(benchmark::State& state, const TimedRide& r) {
    tr::PhysicsSystem physics;
    for (auto _ : state) {
        state.PauseTiming();
        LevelRide ride;
        if (!ride.load(quietAssets(), r.level, physics, r.seed)) {
            state.SkipWithError(ride.error.c_str());
            break;
        }
        state.ResumeTiming();
        for (int f = 0; f < r.frames; ++f) {
            if (r.beforeFrame) r.beforeFrame(ride, f);
            ride.engine->frame(kFrame);
        }
        state.PauseTiming();
        if (r.mustWin && !ride.won()) state.SkipWithError("the ride did not win the level");
        ride.engine.reset();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] =
        benchmark::Counter(double(r.frames) / 60.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace bench
