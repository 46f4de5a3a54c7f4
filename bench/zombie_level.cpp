// World 3's fourth level played headless for a minute of game time: the hopping zombie rides it to
// the finish with the keys of its e2e winning script, then the level idles to the end of the
// minute. The figure to watch is simulated seconds per wall-clock second (budget: 300 or more).
#include "LevelMinute.h"

static void BM_ZombieLevel4Minute(benchmark::State& state) {
    bench::timeRide(state, {bench::withWinningScript("World3_Level4")});
}
BENCHMARK(BM_ZombieLevel4Minute)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3);

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
