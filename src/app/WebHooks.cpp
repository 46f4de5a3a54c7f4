// What the browser page may ask the running game: its clock and where an interface element is,
// so that the page's tests can touch a button by name as a player would, at the right moment.
#ifdef __EMSCRIPTEN__
#include "app/WebHooks.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/GameSetup.h"
#include "platform/core/Entity.h"
#include "platform/ui/UiLayout.h"

namespace tr {
namespace {
Engine* running = nullptr;
GameSetup* loop = nullptr;
} // namespace

void setWebEngine(Engine* engine) { running = engine; }
void setWebSetup(GameSetup* setup) { loop = setup; }

} // namespace tr

extern "C" {

/// Runs one frame of `dt` seconds now. With the page's own loop paused, a test steps the game
/// frame by frame, so its touches land in exactly the frames it means, however slow the machine.
EMSCRIPTEN_KEEPALIVE int trapride_frame(double dt) { return tr::loop && tr::loop->step(float(dt)) ? 1 : 0; }

/// Unscaled seconds since launch: the clock of input scripts.
EMSCRIPTEN_KEEPALIVE double trapride_time() { return tr::running ? tr::running->time().unscaledTime : -1.0; }

/// "x y w h" of the active interface element with this name or path, in 1280x720 reference pixels
/// (origin top-left); empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* trapride_locate(const char* name) {
    static std::string answer;
    answer.clear();
    if (!tr::running || !name) return answer.c_str();
    const std::string want = name;
    tr::UiLayout::visit(*tr::running, {1280.f, 720.f}, [&](const tr::UiElement& e) {
        if (!answer.empty() || !e.entity) return;
        if (e.entity->name() != want && e.entity->path() != want) return;
        char text[96];
        std::snprintf(text, sizeof text, "%g %g %g %g", e.box.x, e.box.y, e.box.w, e.box.h);
        answer = text;
    });
    return answer.c_str();
}
}
#endif
