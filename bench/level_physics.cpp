// What the engine's physics step costs against bare Box2D on the real thing: every shipped level
// ridden by its e2e winning script, and the first level with 10, 100 and 1,000 riders. Each fixed
// step, the engine's PhysicsWorld::step (moves in, Box2D, poses out, joint breaks, events and the
// game's handlers of them) and a bare b2World copied from the engine's (see WorldCopy.h) step the
// same dt, in alternating order, in one process. For a level the copy is made again every kRecopy
// steps so it stays close to the engine's world, and at once when a body or joint comes or goes;
// the first step of a copy (finding its contacts) is not timed.
//
//   level_physics --benchmark_repetitions=5        ratio = engine time / bare time, per ride
//   level_physics --list                           the rides this build has
//   level_physics --ride NAME                      one ride, nothing else, for callgrind:
//     valgrind --tool=callgrind --toggle-collect='*engineStep*' --toggle-collect='*BareWorld::step*' \
//       level_physics --ride World1_Level1         (bench/callgrind-physics.sh does it for every ride)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "LevelRide.h"
#include "WorldCopy.h"
#include "app/Registration.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Services.h"

using namespace tr;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kRecopy = 25; // half a second of steps
// A level is ridden until it is won or lost and a little more (the finish's celebration is part of
// the physics too); a script whose rider stops short of the finish still ends.
constexpr double kAfterDecided = 1.0;
constexpr double kMaxRide = 60.0;

using Clock = std::chrono::steady_clock;

class TimedPhysics : public FrameSystem {
public:
    double engineNs = 0, bareNs = 0;
    long steps = 0, timed = 0;
    long bodies = 0, awake = 0;
    bench::BareWorld bare;

    void physicsStep(Scene& scene, float dt) override {
        PhysicsWorld* w = scene.extIfAny<PhysicsWorld>();
        if (!w) return;
        if (steps == 0) {
            // The engine's first step makes the joints that waited for their bodies: the copy is
            // made after it.
            ++steps;
            untimedStep(*w, dt);
            bare.copy(*w);
            bare.firstStep(dt);
            return;
        }
        // A body made or gone, or a joint broken, in the engine's world since the copy was made
        // leaves the copy another world: it is made again at once, not up to half a second later.
        const bool periodic = steps++ % kRecopy == 0;
        if (periodic || bare.changed(*w)) {
            bare.copy(*w);
            bare.inputs(*w);
            bare.firstStep(dt);
            bare.before(*w);
            untimedStep(*w, dt);
            bare.follow(*w, dt);
            // The poses are those of the steps the bench always timed, whatever the engine did.
            if (!periodic) digest(*w);
            return;
        }
        for (b2Body* b = w->box2d().GetBodyList(); b; b = b->GetNext()) {
            ++bodies;
            if (b->IsAwake() && b->GetType() != b2_staticBody) ++awake;
        }
        bare.before(*w);
        bare.inputs(*w);
        // Alternate which goes first so neither always finds the caches warm.
        const bool engineFirst = timed & 1;
        auto t0 = Clock::now();
        if (engineFirst)
            engineStep(*w, dt);
        else
            bare.step(dt);
        auto t1 = Clock::now();
        if (engineFirst)
            bare.step(dt);
        else
            engineStep(*w, dt);
        auto t2 = Clock::now();
        const double first = std::chrono::duration<double, std::nano>(t1 - t0).count();
        const double second = std::chrono::duration<double, std::nano>(t2 - t1).count();
        bare.follow(*w, dt);
        digest(*w);
        engineNs += engineFirst ? first : second;
        bareNs += engineFirst ? second : first;
        ++timed;
    }

    /// Every body's pose after every timed step, folded into one number: a change that should
    /// leave the simulation alone must leave this alone too.
    std::uint64_t poses = 1469598103934665603ull;
    void digest(PhysicsWorld& w) {
        auto fold = [this](float v) {
            std::uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            poses = (poses ^ bits) * 1099511628211ull;
        };
        for (b2Body* b = w.box2d().GetBodyList(); b; b = b->GetNext()) {
            fold(b->GetPosition().x);
            fold(b->GetPosition().y);
            fold(b->GetAngle());
        }
    }

    [[gnu::noinline, gnu::noipa]] static void engineStep(PhysicsWorld& w, float dt) { w.step(dt); }
    [[gnu::noinline, gnu::noipa]] static void untimedStep(PhysicsWorld& w, float dt) { w.step(dt); }
};

struct RideSpec {
    std::string name;
    bench::ShippedLevel level;
    int riders = 0;     // extra riders beside the level's own
    double seconds = 0; // 0: until the level is won or lost
};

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

std::vector<RideSpec> rides() {
    std::vector<RideSpec> out;
    const std::vector<bench::ShippedLevel> levels = bench::shippedLevels(assets());
    for (const auto& l : levels) out.push_back({l.scene, l, 0, 0});
    if (!levels.empty())
        for (int n : {10, 100, 1000})
            out.push_back({"riders:" + std::to_string(n), levels.front(), n, n >= 1000 ? 3.0 : 6.0});
    return out;
}

/// One ride; false with `error` set when the level cannot be ridden.
/// `at`: seconds from the level's start to its end (won or lost), 0 when it did not end.
bool ride(const RideSpec& r, TimedPhysics& timing, std::string& error, bool& won, int& riders, double& at) {
    bench::LevelRide ride;
    // The e2e runs' seed: with it every level ends as it does there.
    if (!ride.load(assets(), r.level, timing, 1)) {
        error = ride.error;
        return false;
    }
    riders = 1 + (r.riders > 0 ? ride.addRiders(r.riders) : 0);
    // The level's winning time is often well past the script's last key (the rider rolls on to
    // the finish), so the ride lasts until the level says how it ended.
    const int frames = int((r.seconds > 0 ? r.seconds : kMaxRide) / double(kFrame));
    int after = -1;
    at = 0;
    for (int f = 0; f < frames && after != 0; ++f) {
        ride.engine->frame(kFrame);
        if (after > 0) --after;
        if (after < 0 && ride.decided()) {
            at = double(f + 1) * double(kFrame);
            if (r.seconds <= 0) after = int(kAfterDecided / double(kFrame));
        }
    }
    won = ride.won();
    return true;
}

void runRide(benchmark::State& state, const RideSpec& r) {
    for (auto _ : state) {
        TimedPhysics timing;
        std::string error;
        bool won = false;
        int riders = 0;
        double at = 0;
        if (!ride(r, timing, error, won, riders, at)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // Ridden directly, a level should end as its e2e ride from the menu does; the counters
        // say whether and when it did.
        state.counters["won"] = won ? 1 : 0;
        state.counters["won_at"] = won ? at : 0;
        if (timing.timed == 0 || timing.bareNs <= 0) {
            state.SkipWithError("no physics steps");
            return;
        }
        state.counters["engine_us"] = timing.engineNs / double(timing.timed) / 1000.0;
        state.counters["bare_us"] = timing.bareNs / double(timing.timed) / 1000.0;
        state.counters["ratio"] = timing.engineNs / timing.bareNs;
        state.counters["bodies"] = double(timing.bodies) / double(timing.timed);
        state.counters["awake"] = double(timing.awake) / double(timing.timed);
        state.counters["riders"] = riders;
        state.counters["steps"] = double(timing.timed);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    if (!registerTypesOnce(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const RideSpec& r : rides()) std::printf("%s\n", r.name.c_str());
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--ride") == 0) {
        for (const RideSpec& r : rides()) {
            if (r.name != argv[2]) continue;
            TimedPhysics timing;
            bool won = false;
            int riders = 0;
            double at = 0;
            if (!ride(r, timing, error, won, riders, at)) {
                std::fprintf(stderr, "%s: %s\n", r.name.c_str(), error.c_str());
                return 1;
            }
            char end[48] = "not won";
            if (won) std::snprintf(end, sizeof end, "won at %.2f s", at);
            std::printf("%s: %ld steps timed, %d riders, %s, poses %016llx, wall ratio %.3f\n",
                        r.name.c_str(), timing.timed, riders, end,
                        static_cast<unsigned long long>(timing.poses), timing.engineNs / timing.bareNs);
            return 0;
        }
        std::fprintf(stderr, "no ride named %s (see --list)\n", argv[2]);
        return 2;
    }
    for (const RideSpec& r : rides())
        benchmark::RegisterBenchmark(("BM_Physics/" + r.name).c_str(),
                                     [r](benchmark::State& s) { runRide(s, r); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
