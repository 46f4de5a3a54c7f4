// World 1's first level played headless for a minute of game time: the Segway rider rides it with
// the e2e tests' own winning script (tests/e2e/input/world1_level1_win.txt, read as they read it)
// and one blood burst on the way, then the level idles to the end of the minute. The figure to
// watch is simulated seconds per wall-clock second (budget: 200 or more); the same level without
// the burst runs beside it in the same process, so the cost of the 200 drops shows as the
// difference between the two.
#include "LevelMinute.h"
#include "game/level/GameManager.h"
#include "game/riders/segway/PlayerController.h"

using namespace tr;

namespace {

constexpr int kBurstFrame = 150;

void playMinute(benchmark::State& state, bool burst) {
    bench::TimedRide ride{bench::withWinningScript("World1_Level1")};
    if (burst)
        ride.beforeFrame = [](bench::LevelRide&, int f) {
            if (f == kBurstFrame && GameManager::instance && PlayerController::instance)
                GameManager::instance->ShowBlood_Created(PlayerController::instance->entity()->position());
        };
    bench::timeRide(state, ride);
}

} // namespace

static void BM_SegwayLevel1Minute_WithBurst(benchmark::State& state) { playMinute(state, true); }
static void BM_SegwayLevel1Minute_NoBurst(benchmark::State& state) { playMinute(state, false); }
BENCHMARK(BM_SegwayLevel1Minute_WithBurst)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3);
BENCHMARK(BM_SegwayLevel1Minute_NoBurst)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3);

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
