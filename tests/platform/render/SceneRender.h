#pragma once
// A scene read from a scene file written by the test, run by the real engine and drawn by the real
// renderer into an offscreen picture: what the player would see, as pixels to read.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/AssetLibrary.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/PixelProbe.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/UiPainter.h"
#include "support/TempAssets.h"

namespace tr::test {

struct SceneRender : ::testing::Test {
    TempDir dir;
    AssetLibrary lib;
    Engine engine;
    std::unique_ptr<Canvas> canvas;
    std::unique_ptr<TextRenderer> text;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<PointerRouter> pointer;
    std::unique_ptr<ScriptedInput> script;
    Log::Sink previousSink;

    void SetUp() override {
        previousSink = Log::get().setSink([](Log::Level, const std::string&) {});
        Log::get().setCapture(true);
        dir.write("build.json", R"({"scenes": ["T"], "tags": []})");
        DataErrors errors;
        ASSERT_TRUE(lib.open(dir.str(), errors));
        engine.setAssets(&lib);
        canvas = Canvas::createOffscreen(320, 180);
        ASSERT_NE(canvas, nullptr);
        text = std::make_unique<TextRenderer>(*canvas);
        render = std::make_unique<RenderSystem>(canvas.get(), text.get());
        render->setInterface(&UiPainter::draw);
        pointer = std::make_unique<PointerRouter>(engine);
        pointer->installForScripts();
        PhysicsSystem::install(engine);
        engine.addSystem(render.get());
    }
    void TearDown() override {
        if (script) engine.removeSystem(script.get());
        engine.removeSystem(render.get());
        PhysicsSystem::uninstall(engine);
        PointerRouter::uninstallForScripts();
        Camera::setScreen({0, 0, 1280, 720});
        Log::get().setCapture(false);
        Log::get().setSink(previousSink);
    }

    /// Loads `entitiesJson` (the list of top-level entities) as the scene; the errors, if any.
    DataErrors load(const std::string& entitiesJson) {
        dir.write("scenes/T.json", "{\"entities\": " + entitiesJson + "}");
        DataErrors errors;
        lib.buildScene(engine.newScene("T"), errors);
        if (errors.empty()) engine.loadSceneNow("T");
        return errors;
    }
    /// Loads a scene that must be free of errors.
    void loadOk(const std::string& entitiesJson) {
        DataErrors errors = load(entitiesJson);
        ASSERT_TRUE(errors.empty()) << errors[0].text();
    }
    /// Plays an input script from the next frame on (times are unscaled seconds since launch).
    void play(const std::string& lines) {
        InputScriptResult r = InputScript::parse(lines, "test.txt");
        ASSERT_TRUE(r.ok()) << r.errors[0].text();
        script = std::make_unique<ScriptedInput>(r.script);
        engine.removeSystem(render.get());
        engine.addSystem(script.get());
        engine.addSystem(render.get());
    }
    void frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    /// Runs one frame and returns its picture.
    std::vector<std::uint8_t> shot() {
        engine.frame(1.f / 60.f);
        return canvas->readRgba();
    }
    Rgba pixelAt(const std::vector<std::uint8_t>& rgba, glm::vec2 p) const {
        return at(rgba, canvas->width(), int(p.x), int(p.y));
    }
    /// Where a world point lands on the screen through the main camera.
    glm::vec2 screenOf(glm::vec2 world) {
        Camera* cam = Camera::main(engine);
        return cam ? cam->worldToScreen(world) : Camera::fallbackView().worldToScreen(world);
    }
    bool logged(const std::string& line) const { return Log::get().contains(line); }
};

inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kBlack{0, 0, 0, 255};

} // namespace tr::test
