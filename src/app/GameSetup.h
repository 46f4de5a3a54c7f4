#pragma once
// Puts the engine's modules together for one run: the window or the headless offscreen picture,
// sound, input routing, drawing, and the frame loop that drives them.
#include <memory>
#include <vector>

#include "app/FramePacer.h"
#include "app/Options.h"
#include "platform/core/Engine.h"

namespace tr {

class Canvas;
class InputRecorder;
class PointerRouter;
class RenderSystem;
class TextRenderer;

class GameSetup {
public:
    GameSetup(Engine& engine, const Options& options);
    ~GameSetup();
    GameSetup(const GameSetup&) = delete;
    GameSetup& operator=(const GameSetup&) = delete;

    /// The frame lengths of a recorded run: the first frames take these, in order, wherever
    /// the game runs; after them a window goes by its clock again and headless by --frame-dt.
    void setFrameTimes(std::vector<float> times) { frameTimes_ = std::move(times); }
    /// Systems that must see scripted input of the same frame (the keys the engine answers).
    void installLateSystems();
    /// Runs frames until the run time is up or the game quits; returns the exit status.
    int run();
    /// One frame of the loop; false once the run is over. The browser calls it per animation frame.
    bool frame();
    /// One frame of `dt` seconds, drawn, without pacing; false once the run is over.
    bool step(float dt);
    /// The exit status of a finished run.
    int exitStatus() const;
    /// False when running headless (asked for, or no display to open a window on).
    bool windowed() const { return !headless_; }
    /// A window was asked for and could not be opened; the run should end with exitFailure.
    bool windowFailed() const { return windowFailed_; }

    /// Longest frame a window run lets through: after a stall the game slows down rather than jumps.
    static constexpr float kMaxFrameTime = 0.1f;

private:
    void add(std::unique_ptr<FrameSystem> s);
    /// True when the frame about to run for `dt` is the one to save.
    bool screenshotDue(float dt) const;
    bool saveScreenshot();
    void paceWindowFrame(double frameStart);
    /// A recording notes the size the frame is laid out at whenever it changes.
    void recordScreen(InputRecorder& recorder);
    /// A recorded size: headless, the picture takes it; a window keeps its own.
    void replayScreen(int width, int height);
    /// Spends what is left of a window frame making sound clips before they are first played.
    void prepareClips(double frameStart);

    Engine& engine_;
    const Options& options_;
    bool headless_ = true;
    bool windowFailed_ = false;
    bool audioOpen_ = false;
    bool shotTaken_ = false;
    bool shotFailed_ = false;
    bool firstFrame_ = true;
    double lastFrame_ = 0;
    std::vector<float> frameTimes_;
    std::size_t nextFrameTime_ = 0;
    int recordedWidth_ = 1280; ///< the size a run starts laid out at, until it says otherwise
    int recordedHeight_ = 720;
    std::unique_ptr<Canvas> canvas_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<PointerRouter> pointer_;
    RenderSystem* render_ = nullptr;
    FramePacer pacer_;
    std::vector<std::unique_ptr<FrameSystem>> systems_;
};

} // namespace tr
