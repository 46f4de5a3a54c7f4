/*
 * Polls the engine's Input rather than SDL and turns three keys into calls; a null renderer or
 * window just drops F3 or F11, while Escape needs neither.
 */
#include "platform/window/HotKeys.h"

#include "platform/render/Canvas.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/PauseControl.h"

namespace tr {

void HotKeys::input(Engine& engine) {
    const Input& in = engine.input();
    if (in.keyDown(Key::Escape)) PauseControl::toggle(engine);
    if (in.keyDown(Key::F3) && render_) render_->setDebugOverlay(!render_->debugOverlay());
    if (in.keyDown(Key::F11) && window_ && window_->isWindowed()) window_->toggleFullscreen();
}

} // namespace tr
