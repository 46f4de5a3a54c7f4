#include "app/GameSetup.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextRenderer.h"
#include "platform/services/Services.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/UiPainter.h"
#include "platform/window/FullscreenControl.h"
#include "platform/window/HotKeys.h"
#include "platform/window/PauseControl.h"
#include "platform/window/WindowEvents.h"

namespace tr {

namespace {
// Headless pictures are the size the interface is laid out for.
constexpr int kOffscreenWidth = 1280;
constexpr int kOffscreenHeight = 720;
constexpr double kSlack = 1e-9;

double seconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

bool drawsInMemory(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Without a display SDL falls back to drivers that draw into memory, which nobody would see; its
// offscreen one also loads a GL driver it never fully frees. Unless the user chose a driver, offer
// SDL only those that show a window.
void preferVisibleDrivers() {
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER)) return;
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (!name || drawsInMemory(name)) continue;
        // Asking a display server that is not there only adds its own complaint to ours.
        if (std::strcmp(name, "x11") == 0 && !std::getenv("DISPLAY")) continue;
        if (std::strcmp(name, "wayland") == 0 && !std::getenv("WAYLAND_DISPLAY")) continue;
        list += (list.empty() ? "" : ",") + std::string(name);
    }
    if (!list.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, list.c_str());
}
} // namespace

GameSetup::GameSetup(Engine& engine, const Options& options) : engine_(engine), options_(options) {
    headless_ = options.headless;
    if (!headless_) {
        WindowOptions w;
        // Without a GPU, SDL's own software renderer shows the first picture sooner than OpenGL
        // drawn by the CPU, and draws a frame of ours as fast.
        w.software = !gpuLikely();
        w.fullscreen =
            options.windowMode == WindowMode::Fullscreen ||
            (options.windowMode == WindowMode::Default && Services::storage().get("FullScreen", 0) == 1);
        std::string error;
        preferVisibleDrivers();
        canvas_ = Canvas::createWindow(w, &error);
        if (canvas_ && drawsInMemory(SDL_GetCurrentVideoDriver())) {
            canvas_.reset();
            error = "no display";
        }
        if (!canvas_) {
            // A window run that quietly went headless would race through the level unseen and never
            // end; headless is only ever what the user asked for.
            std::fprintf(stderr, "trapride: cannot open a window (%s); use --headless to run without one\n",
                         error.c_str());
            headless_ = true;
            windowFailed_ = true;
        } else {
            Canvas* window = canvas_.get();
            FullscreenControl::set = [window](bool on) { return window->setFullscreen(on); };
        }
    }
    if (headless_ && !options.screenshot.empty()) {
        std::string error;
        canvas_ = Canvas::createOffscreen(kOffscreenWidth, kOffscreenHeight, &error);
        if (!canvas_) std::fprintf(stderr, "trapride: cannot draw the screenshot: %s\n", error.c_str());
    }
    if (canvas_) {
        text_ = std::make_unique<TextRenderer>(*canvas_);
        if (!text_->ok()) Log::get().warn("text will not show: " + text_->lastError());
    }

    PhysicsSystem::install(engine_);
    pointer_ = std::make_unique<PointerRouter>(engine_);
    pointer_->installForScripts();
    ScriptedInput::focusLost = [](Engine& e) { PauseControl::pause(e); };
    ScriptedInput::screenSize = [this](Engine&, int w, int h) { replayScreen(w, h); };
    // The renderer goes first: cameras and the interface must know the screen size before any
    // pointer event of the frame is routed.
    auto render = std::make_unique<RenderSystem>(canvas_.get(), text_.get());
    render_ = render.get();
    // Headless, only the frame that is saved gets drawn.
    render_->setInterface(&UiPainter::draw);
    render_->setDrawing(!headless_);
    add(std::move(render));
    if (!headless_) {
        add(std::make_unique<WindowEvents>(*canvas_, *pointer_));
        // Without a sound card the game plays on silent; the output says so once.
        audioOpen_ = Audio::get().open(AudioOutput::Mode::Device);
        // A clip not made yet is made after the frame that first plays it is shown.
        Audio::get().output().setDeferMaking(true);
    }
}

GameSetup::~GameSetup() {
    FullscreenControl::set = nullptr;
    for (auto& s : systems_) engine_.removeSystem(s.get());
    PhysicsSystem::uninstall(engine_);
    PointerRouter::uninstallForScripts();
    ScriptedInput::focusLost = nullptr;
    ScriptedInput::screenSize = nullptr;
    if (audioOpen_) Audio::get().close();
}

void GameSetup::add(std::unique_ptr<FrameSystem> s) {
    engine_.addSystem(s.get());
    systems_.push_back(std::move(s));
}

void GameSetup::installLateSystems() {
    add(std::make_unique<HotKeys>(render_, headless_ ? nullptr : canvas_.get()));
}

bool GameSetup::screenshotDue(float dt) const {
    if (shotTaken_ || !options_.screenshotAt || options_.screenshot.empty() || !canvas_) return false;
    return engine_.time().unscaledTime + double(dt) + kSlack >= *options_.screenshotAt;
}

bool GameSetup::saveScreenshot() {
    shotTaken_ = true;
    if (canvas_->savePng(options_.screenshot)) return true;
    std::fprintf(stderr, "trapride: cannot save the screenshot: %s\n", canvas_->lastError().c_str());
    shotFailed_ = true;
    return false;
}

void GameSetup::recordScreen(InputRecorder& recorder) {
    // What the renderer hands the cameras and the interface as the frame starts.
    const Viewport screen = Camera::screen();
    int w = screen.width, h = screen.height;
    if (canvas_ && canvas_->width() > 0 && canvas_->height() > 0) {
        w = canvas_->width();
        h = canvas_->height();
    }
    if (w == recordedWidth_ && h == recordedHeight_) return;
    recordedWidth_ = w;
    recordedHeight_ = h;
    InputEvent ev;
    ev.action = InputAction::Screen;
    ev.width = w;
    ev.height = h;
    recorder.record(ev);
}

void GameSetup::replayScreen(int width, int height) {
    if (!headless_) return;
    if (canvas_ && !canvas_->resize(width, height)) {
        Log::get().warn("cannot lay the picture out at " + std::to_string(width) + "x" +
                        std::to_string(height) + ": " + canvas_->lastError());
        return;
    }
    Camera::setScreen({0, 0, width, height});
}

void GameSetup::paceWindowFrame(double /*frameStart*/) {
    const double sleep = pacer_.afterPresent(seconds());
    // SDL_Delay counts whole milliseconds; the pacer's schedule makes up the fractions.
    if (sleep >= 0.001) SDL_Delay(Uint32(sleep * 1000.0));
}

void GameSetup::prepareClips(double frameStart) {
    if (!audioOpen_) return;
    // What this frame started to play comes first, whatever it costs: it would have been made
    // inside the frame otherwise, before the picture.
    Audio::get().output().makeWaiting();
    // Leave room for the frame's own work and the present; a clip that does not fit waits, and is
    // made after the frame that first plays it if it never does.
    const double left = FramePacer::kPeriod - (seconds() - frameStart) - 0.006;
    if (left > 0.0) Audio::get().clips().prepare(left);
}

bool GameSetup::frame() {
    if (engine_.quitRequested()) return false;
    float dt = float(options_.frameDt);
    const double start = seconds();
    if (!headless_) {
        dt = firstFrame_ ? 1.f / 60.f : float(std::clamp(start - lastFrame_, 0.0, double(kMaxFrameTime)));
        lastFrame_ = start;
    }
    if (nextFrameTime_ < frameTimes_.size()) dt = frameTimes_[nextFrameTime_++];
    firstFrame_ = false;
    const bool more = step(dt);
#ifndef __EMSCRIPTEN__
    // The browser paces frames itself: it calls us once per animation frame.
    if (!headless_) paceWindowFrame(start);
#endif
    return more;
}

bool GameSetup::step(float dt) {
    const double start = seconds();
    const bool shoot = screenshotDue(dt);
    if (headless_) render_->setDrawing(shoot);
    InputRecorder* recorder = InputRecorder::active();
    // The same sum the engine makes, so the recorded times are the ones a replay's clock meets.
    if (recorder) {
        recorder->beginFrame(dt, engine_.time().unscaledTime + double(dt));
        recordScreen(*recorder);
    }
    engine_.frame(dt);
    if (recorder) recorder->endFrame();
    if (shoot) saveScreenshot();
    if (!headless_) {
        canvas_->present();
        prepareClips(start);
    }
    if (options_.runFor && engine_.time().unscaledTime + kSlack >= *options_.runFor) return false;
    return !engine_.quitRequested();
}

int GameSetup::run() {
    lastFrame_ = seconds();
    while (frame()) {
    }
    return exitStatus();
}

int GameSetup::exitStatus() const {
    if (!engine_.fatalErrors().empty()) return exitBadData;
    if (!options_.screenshot.empty() && !shotTaken_ && !engine_.quitRequested()) {
        std::fprintf(stderr, "trapride: the run ended before --screenshot-at %g\n", *options_.screenshotAt);
        return exitFailure;
    }
    return shotFailed_ || (!options_.screenshot.empty() && !canvas_) ? exitFailure : exitDone;
}

} // namespace tr
