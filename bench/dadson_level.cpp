// World 2's first level played headless for a minute of game time: the father and son ride it with
// the e2e tests' own winning script (tests/e2e/input/world2_level1_win.txt) and one blood burst on
// the way, then the level idles to the end of the minute. The figure to watch is simulated seconds
// per wall-clock second (budget: 300 or more); the same ride without the burst runs beside it in the
// same process, so the cost of the burst's drops shows as the difference between the two.
#include "LevelMinute.h"
#include "game/level/GameManager.h"
#include "game/riders/dadson/BodyPartControll_An.h"
#include "game/riders/dadson/PlayerControll_An.h"

using namespace tr;

namespace {

constexpr int kBurstFrame = 150;

/// The father's torso, where the burst goes.
Entity* torso() {
    PlayerControll_An* dad = PlayerControll_An::instance.get();
    if (!dad || dad->bodyList.empty() || !dad->bodyList[0]) return nullptr;
    return dad->bodyList[0]->entity();
}

void playMinute(benchmark::State& state, bool burst) {
    bench::TimedRide ride{bench::withWinningScript("World2_Level1"), 1};
    if (burst)
        ride.beforeFrame = [](bench::LevelRide&, int f) {
            if (f == kBurstFrame && GameManager::instance)
                if (Entity* t = torso()) GameManager::instance->ShowBlood_Created(t->position());
        };
    bench::timeRide(state, ride);
}

} // namespace

static void BM_DadSonLevel1Minute_WithBurst(benchmark::State& state) { playMinute(state, true); }
static void BM_DadSonLevel1Minute_NoBurst(benchmark::State& state) { playMinute(state, false); }
BENCHMARK(BM_DadSonLevel1Minute_WithBurst)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3);
BENCHMARK(BM_DadSonLevel1Minute_NoBurst)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3);

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
