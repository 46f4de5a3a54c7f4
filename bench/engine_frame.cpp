// The engine's own cost: one frame of a scene of 1,000 entities with one behaviour each (every hook
// present), and loading that scene from its file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/Registration.h"
#include "platform/core/Engine.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/Registry.h"

using namespace tr;

namespace {

// Gives each hook a body cheap enough that the cost of calling it dominates. onFrame and
// onLateFrame cancel out, so acc grows by step only in onPhysicsStep: with the scene's 0.5, two
// physics steps leave it at 1.
class Busy : public Behaviour {
    TR_COMPONENT_TYPE(Busy)
public:
    static void describe(TypeBuilder<Busy>& t) { t.field("step", &Busy::step); }
    float step = 1;
    float acc = 0;
    void onCreated() override {}
    void onStart() override {}
    void onPhysicsStep() override { acc += step; }
    void onFrame() override { acc += step; }
    void onLateFrame() override { acc -= step; }
};

// The engine holds a pointer to lib, so lib is declared first and is destroyed after it.
struct Fixture {
    std::filesystem::path dir;
    AssetLibrary lib;
    Engine engine;
    Fixture() {
        dir = std::filesystem::temp_directory_path() / "trapride-bench-engine";
        std::filesystem::create_directories(dir / "scenes");
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // lib.open.
        std::ofstream(dir / "build.json") << R"({"scenes": ["Big"], "tags": []})";
        std::ofstream s(dir / "scenes" / "Big.json");
        s << "{\"entities\": [";
        for (int i = 0; i < 1000; ++i)
            s << (i ? "," : "") << "{\"name\": \"E" << i << "\", \"position\": [" << i << ", 0],"
              << "\"components\": [{\"type\": \"Busy\", \"step\": 0.5}]}";
        s << "]}";
        // Flushes the scene to disk now; the stream would otherwise stay open until the
        // constructor returns, after lib.open.
        s.close();
        DataErrors errors;
        lib.open(dir.string(), errors);
        engine.setAssets(&lib);
    }
    ~Fixture() { std::filesystem::remove_all(dir); }
};

} // namespace

static void BM_FrameOf1000Behaviours(benchmark::State& state) {
    Fixture f;
    f.engine.loadSceneNow("Big");
    // One untimed frame keeps first-frame work out of the figure.
    f.engine.frame(1.f / 60);
    for (auto _ : state) f.engine.frame(1.f / 60);
}
BENCHMARK(BM_FrameOf1000Behaviours)->Unit(benchmark::kMicrosecond);

static void BM_LoadSceneOf1000Entities(benchmark::State& state) {
    // Built outside the loop, so writing the scene file is not timed.
    Fixture f;
    for (auto _ : state) {
        f.engine.loadSceneNow("Big");
        benchmark::DoNotOptimize(f.engine.activeScene());
    }
}
BENCHMARK(BM_LoadSceneOf1000Entities)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    std::string error;
    if (!tr::registerTypesOnce(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Must come before the benchmarks run, since Big.json names this type for its components.
    tr::registerType<Busy>(tr::Registry::get(), "Busy");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
