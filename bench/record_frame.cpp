// What recording a run costs: one frame's lines written to the file (the frame line and a key
// press, as a player's busiest frames have), and reading back an hour of recorded play at 60
// frames a second before a replay starts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/input/InputRecorder.h"

using namespace tr;

namespace {

std::filesystem::path benchFile(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("trapride-bench-") + name);
}

} // namespace

static void BM_RecordFrame(benchmark::State& state) {
    const auto file = benchFile("record.rec");
    std::string error;
    std::optional<InputRecorder> rec;
    auto begin = [&] {
        rec.emplace();
        if (!rec->open(file, error) || !rec->start(7, false, error)) state.SkipWithError(error.c_str());
    };
    begin();
    InputEvent key;
    key.action = InputAction::KeyDown;
    key.key = Key::Right;
    double now = 0;
    std::size_t frames = 0;
    for (auto _ : state) {
        // A fresh file before this one reaches the size where a recording stops.
        if (++frames == 200000) {
            state.PauseTiming();
            rec->finish();
            begin();
            frames = 0;
            state.ResumeTiming();
        }
        const float dt = 1.f / 60.f + float(frames % 7) * 1e-4f;
        now += double(dt);
        rec->beginFrame(dt, now);
        rec->record(key);
        rec->endFrame();
    }
    rec->finish();
    rec.reset();
    std::filesystem::remove(file);
}
BENCHMARK(BM_RecordFrame);

static void BM_ReadHourOfRecording(benchmark::State& state) {
    std::string text = "seed 7\nads window\n";
    double now = 0;
    InputEvent key;
    for (int frame = 0; frame < 60 * 60 * 60; ++frame) {
        const float dt = 1.f / 60.f + float(frame % 7) * 1e-4f;
        now += double(dt);
        text += "frame " + InputRecorder::exact(dt) + "\n";
        if (frame % 30 == 0) {
            key.time = now;
            key.action = (frame / 30) % 2 ? InputAction::KeyUp : InputAction::KeyDown;
            text += InputRecorder::formatEvent(key) + "\n";
        }
    }
    std::size_t frames = 0, events = 0;
    for (auto _ : state) {
        auto result = InputScript::parse(text, "hour.rec");
        if (!result.ok()) state.SkipWithError("the recording did not read back");
        frames = result.script.frameTimes().size();
        events = result.script.events().size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["MiB"] = double(text.size()) / double(1 << 20);
    state.counters["frames"] = double(frames);
    state.counters["events"] = double(events);
}
BENCHMARK(BM_ReadHourOfRecording)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
