// World 4's last level played headless for a minute of game time: the rocket wheelchair rides it
// to the finish with its e2e winning script (tests/e2e/input/world4_level8_win.txt: rocket bursts,
// leans, landings), then the level idles to the end of the minute. The figure to watch is simulated
// seconds per wall-clock second (budget: 300 or more). The same level with the rider left standing
// at the start runs beside it in the same process: the difference is the cost of the ride itself
// (contacts, rocket, flame, sounds).
#include "LevelMinute.h"

namespace {

void playMinute(benchmark::State& state, bool ride) {
    bench::TimedRide r{bench::withWinningScript("World4_Level8"), 7};
    if (!ride) {
        r.level.script.clear();
        r.mustWin = false;
    }
    bench::timeRide(state, r);
}

} // namespace

static void BM_WheelchairLevel8Minute_Ride(benchmark::State& state) { playMinute(state, true); }
static void BM_WheelchairLevel8Minute_Standing(benchmark::State& state) { playMinute(state, false); }
BENCHMARK(BM_WheelchairLevel8Minute_Ride)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3);
BENCHMARK(BM_WheelchairLevel8Minute_Standing)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3);

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
