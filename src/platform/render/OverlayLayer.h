#pragma once
// Screen-space layers drawn over the interface by modules outside the scene (the simulated ad
// screen, say). An overlay may also take the pointer: it then gets a press before any button.
#include <functional>
#include <glm/vec2.hpp>

#include "platform/input/Input.h"

namespace tr {

class Canvas;
class TextRenderer;

class OverlayLayer {
public:
    using Draw = std::function<void(Canvas&, TextRenderer&)>;
    /// Screen pixels. Returning true on a press keeps the pointer (its moves and release) for
    /// this overlay.
    using Pointer = std::function<bool(PointerPhase phase, glm::vec2 screen)>;

    /// Overlays draw in the order they were added. Returns an id for remove().
    static int add(Draw draw, Pointer pointer = {});
    static void remove(int id);

    static void drawAll(Canvas& canvas, TextRenderer& text);
    /// Offers a press to the overlays, newest first; true when one took it.
    static bool offerPress(glm::vec2 screen, int& takenBy);
    /// A move or release for the overlay that took the press.
    static void forward(int id, PointerPhase phase, glm::vec2 screen);
};

} // namespace tr
