// The cost of drawing a frame in the software renderer at 1280x720: a scene of 500 sprites of every
// shape (most outlined, some translucent) and an interface canvas with text and buttons, through the
// RenderSystem, beside the same shapes handed to the canvas directly (what the system adds on top:
// walking the scene, sorting, culling, world-to-screen). Run both interleaved for a ratio:
//   render_scene --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/View2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

using namespace tr;

namespace {

constexpr int kSprites = 500;

struct DemoScene {
    Engine engine;
    std::unique_ptr<Canvas> canvas = Canvas::createOffscreen(1280, 720);
    std::unique_ptr<TextRenderer> text = std::make_unique<TextRenderer>(*canvas);
    RenderSystem render{canvas.get(), text.get()};

    DemoScene() {
        render.setInterface(&UiPainter::draw);
        Scene& s = engine.newScene("Bench");
        Entity* cam = s.createEntity("Camera");
        cam->add<Camera>()->size = 6;
        // A ragdoll's worth of parts per column, in rows across the view, like a busy level.
        for (int i = 0; i < kSprites; ++i) {
            Entity* e = s.createEntity("Part" + std::to_string(i));
            e->setLocalPosition({-10.f + float(i % 25) * 0.85f, -5.f + float(i / 25) * 0.55f, 0.f});
            e->setLocalAngle(float(i * 37 % 360));
            auto* sp = e->add<Sprite>();
            sp->shape = static_cast<SpriteShape>(i % 5); // rect, rounded, circle, polygon, capsule
            sp->size = {0.7f, 0.35f};
            sp->radius = 0.25f;
            sp->corner = 0.08f;
            sp->points = {{-0.3f, -0.2f}, {0.3f, -0.2f}, {0.35f, 0.1f}, {0.f, 0.3f}, {-0.35f, 0.1f}};
            sp->color = Color::fromBytes(std::uint8_t(60 + i * 7 % 190), std::uint8_t(90 + i * 13 % 160),
                                         std::uint8_t(120 + i * 3 % 130), i % 10 == 0 ? 160 : 255);
            sp->outlineColor = Color::fromBytes(30, 30, 40);
            sp->outlineWidth = i % 3 == 0 ? 0.f : 0.03f;
            sp->sortingOrder = i % 4;
        }
        Entity* ui = s.createEntity("Canvas");
        ui->add<UiCanvas>();
        for (int b = 0; b < 4; ++b) {
            Entity* btn = s.createEntity("Button" + std::to_string(b), ui);
            auto* r = btn->add<UiRect>();
            r->anchorMin = r->anchorMax = {0.2f + 0.2f * float(b), 0.1f};
            r->size = {200, 90};
            btn->add<UiImage>()->corner = 20;
            btn->add<Button>();
            Entity* label = s.createEntity("Label", btn);
            auto* lr = label->add<UiRect>();
            lr->anchorMin = {0, 0};
            lr->anchorMax = {1, 1};
            lr->size = {0, 0};
            auto* t = label->add<UiText>();
            t->text = "Button " + std::to_string(b);
            t->color = colors::black;
        }
        Entity* score = s.createEntity("Score", ui);
        score->add<UiRect>()->size = {600, 80};
        score->add<UiText>()->text = "Score 0123456";
    }
};

} // namespace

static void BM_RenderSystemFrame500Sprites(benchmark::State& state) {
    DemoScene d;
    d.render.drawFrame(d.engine);
    for (auto _ : state) d.render.drawFrame(d.engine);
    state.counters["sprites"] = d.render.stats().sprites;
}
BENCHMARK(BM_RenderSystemFrame500Sprites)->Unit(benchmark::kMillisecond);

// The same shapes drawn straight onto the canvas at their screen places: the rasteriser's share.
static void BM_CanvasOnlySameShapes(benchmark::State& state) {
    DemoScene d;
    const View2D view = Camera::main(d.engine)->view();
    std::vector<std::pair<const Sprite*, glm::mat4>> parts;
    d.engine.activeScene()->forEach([&](Entity* e) {
        if (auto* s = e->get<Sprite>()) parts.emplace_back(s, e->worldMatrix());
    });
    for (auto _ : state) {
        d.canvas->clear(colors::black);
        for (auto& [s, m] : parts) s->draw(*d.canvas, view, m);
        d.canvas->flush();
    }
}
BENCHMARK(BM_CanvasOnlySameShapes)->Unit(benchmark::kMillisecond);

// What --screenshot adds to the frame it saves: reading the pixels back and writing the PNG.
static void BM_SavePng1280x720(benchmark::State& state) {
    DemoScene d;
    d.render.drawFrame(d.engine);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("render_scene_" + std::to_string(getpid()) + ".png"))
            .string();
    for (auto _ : state)
        if (!d.canvas->savePng(path)) state.SkipWithError(d.canvas->lastError().c_str());
    std::error_code ec;
    state.counters["bytes"] = double(std::filesystem::file_size(path, ec));
    std::filesystem::remove(path, ec);
}
BENCHMARK(BM_SavePng1280x720)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
