// What the traps' behaviours cost a frame: a level of 40 working traps (spinning saws, swinging
// blades, retracting spikes, lifts, rotators, blinkers, line switches, warning lamps, arrow
// turrets and homing mines, four of each) with the Segway rider standing among them, measured in
// blocks of frames with the traps' behaviours on, then switched off, then on again, in one process
// and on the same world, so the difference is the behaviours' own cost (budget: under 0.05 ms a
// frame) and not the machine's mood. The traps' bodies and colliders stay in both halves.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "BenchMain.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/AssetLibrary.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/services/Services.h"

using namespace tr;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kBlock = 120;

const char* const kTraps[] = {"SpinningSaw", "SwingingBlade", "RetractingSpikes", "Lift",
                              "Rotator",     "Blinker",       "LineSwitch",       "WarningLamp",
                              "ArrowTurret", "HomingMine"};

const std::set<std::string> kTrapBehaviours = {"Rotate_Around",
                                               "ThangMay",
                                               "Multi_Flip_Flop",
                                               "Multi_Meter",
                                               "ChangeColor",
                                               "ChongThut",
                                               "Lookat_Player",
                                               "Call_Prefab_AddForce",
                                               "Rada",
                                               "Multi_Trigger",
                                               "Switch_ChongThut_Trigger",
                                               "DuoiMuiTen_Trigger",
                                               "MuiTen_Controller",
                                               "Multi_Velocity",
                                               "Delay_Trigger"};

struct TrapLevel {
    AssetLibrary assets;
    std::unique_ptr<Engine> engine;
    int traps = 0;

    bool load() {
        engine = std::make_unique<Engine>();
        engine->setAssets(&assets);
        PhysicsSystem::install(*engine);
        Random::get().seed(3);
        Scene& scene = engine->newScene("TrapBench");
        Entity* ground = scene.createEntity("Ground");
        ground->setLayer(9);
        ground->add<EdgeCollider>()->setPoints({{-20.f, 0.f}, {220.f, 0.f}});
        scene.createEntity("Body_out")->setTag("Finish");
        auto place = [&](const std::string& name, glm::vec3 at) {
            const Template* t = engine->loadTemplate(name);
            return t ? engine->instantiate(t, at) : nullptr;
        };
        if (!place("Level/LevelCommon", {0, 0, 0}) || !place("Player/SegwayGuy", {0.f, 0.4f, 0.f}))
            return false;
        traps = 0;
        for (int round = 0; round < 4; ++round)
            for (int k = 0; k < 10; ++k) {
                const float x = 4.f + 3.f * float(round * 10 + k);
                const bool high = std::string(kTraps[k]) == "SwingingBlade";
                if (place(std::string("Hazards/") + kTraps[k], {x, high ? 3.8f : (k == 9 ? 2.2f : 0.f), 0.f}))
                    ++traps;
            }
        return traps == 40;
    }
    void setTrapsOn(bool on) {
        engine->activeScene()->forEach([on](Entity* e) {
            for (auto& c : e->components())
                if (kTrapBehaviours.count(std::string(c->typeName()))) c->setEnabled(on);
        });
    }
    // Kept out of line so that callgrind can count just these frames.
    [[gnu::noinline]] double block() {
        auto t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < kBlock; ++f) engine->frame(kFrame);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
               kBlock;
    }
};

TrapLevel& level() {
    static TrapLevel* l = [] {
        Log::get().setSink([](Log::Level, const std::string&) {});
        Audio::get().loadClips((std::filesystem::path(TRAPRIDE_ASSETS_DIR) / "sounds").string());
        Services::ads().forceInterstitial(false);
        auto* made = new TrapLevel;
        DataErrors errors;
        made->assets.open(TRAPRIDE_ASSETS_DIR, errors);
        return made;
    }();
    return *l;
}

void BM_FortyTraps_OnVersusOff(benchmark::State& state) {
    TrapLevel& l = level();
    if (!l.load()) {
        state.SkipWithError("the trap level does not build");
        return;
    }
    l.block(); // settle: the rider lands, the first shots fly
    double on = 0, off = 0;
    int blocks = 0;
    // TRAPS_ONLY=on or off keeps one side in both halves, for instruction counts under callgrind
    // (--toggle-collect='*TrapLevel::block*'), where each side runs in a process of its own.
    const char* only = std::getenv("TRAPS_ONLY");
    const bool forceOn = only && std::string(only) == "on", forceOff = only && std::string(only) == "off";
    for (auto _ : state) {
        l.setTrapsOn(!forceOff);
        on += l.block();
        l.setTrapsOn(forceOn);
        off += l.block();
        ++blocks;
    }
    l.setTrapsOn(true);
    state.counters["traps"] = l.traps;
    state.counters["on_ms_per_frame"] = on / blocks;
    state.counters["off_ms_per_frame"] = off / blocks;
    state.counters["added_ms_per_frame"] = (on - off) / blocks;
    state.counters["ratio_on_off"] = off > 0 ? on / off : 0;
    l.engine.reset();
}

} // namespace

BENCHMARK(BM_FortyTraps_OnVersusOff)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
