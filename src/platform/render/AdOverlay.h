#pragma once
// The simulated ad on screen: a full-window card over the game while the ad service shows an ad.
// An interstitial closes by itself after a few seconds or on any click; a rewarded video shows its
// progress and a skip button, and pays out only when watched to the end.
#include <glm/vec2.hpp>

namespace tr {

class Canvas;
class TextRenderer;

class AdOverlay {
public:
    /// Hooks the overlay into the renderer's overlay layer (once; later calls do nothing).
    static void install();
    static void uninstall();

    /// Where the skip button of a video sits on a screen of this size (pixels, top-left and size).
    static void skipButton(glm::vec2 screen, glm::vec2& topLeft, glm::vec2& size);
    static void draw(Canvas& canvas, TextRenderer& text);
    /// A press on the screen while an ad is up; true when the ad took it (it takes every press).
    static bool press(glm::vec2 screen, glm::vec2 screenSize);
};

} // namespace tr
