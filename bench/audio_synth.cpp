// Start-up cost of the sound library: every recipe in assets/sounds synthesized, as the game does
// before its first frame, plus the two heaviest single clips on their own.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ClipSynth.h"

namespace {

const std::string soundsDir = std::string(TRAPRIDE_ASSETS_DIR) + "/sounds";

void loadAllClips(benchmark::State& state) {
    for (auto _ : state) {
        tr::ClipLibrary lib;
        benchmark::DoNotOptimize(lib.loadDirectory(soundsDir));
        state.counters["clips"] = static_cast<double>(lib.size());
    }
}
BENCHMARK(loadAllClips)->Unit(benchmark::kMillisecond);

void synthesizeOne(benchmark::State& state, const char* name) {
    const tr::ClipSynth synth;
    for (auto _ : state) benchmark::DoNotOptimize(synth.fromFile(soundsDir + "/" + name + ".json"));
}
BENCHMARK_CAPTURE(synthesizeOne, music_loop, "music_loop")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(synthesizeOne, cry_zombie_3, "cry_zombie_3")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
