/*
 * Draws the simulated ad over the game and takes pointer input while it is up. install() registers
 * draw() and a pointer handler with the overlay layer, and both ask the ad service whether an ad
 * is showing. draw() saves the screen size it used, and the handler passes that size to press(),
 * so hits are tested against the layout last drawn. The shared state is file-level, so there is
 * one overlay for the program.
 */
#include "platform/render/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/Canvas.h"
#include "platform/render/OverlayLayer.h"
#include "platform/render/TextRenderer.h"
#include "platform/services/Services.h"

namespace tr {

namespace {
// Handle from the overlay layer; 0 means not installed, which is what makes repeated install() and
// uninstall() calls harmless.
int g_overlay = 0;
glm::vec2 g_screen{1280.f, 720.f}; // the size last drawn at, for hit-testing presses

const Color backdrop = Color::fromBytes(8, 10, 16, 235);
const Color card = Color::fromBytes(36, 112, 168);
const Color cardEdge = Color::fromBytes(250, 250, 250, 60);
const Color accent = Color::fromBytes(255, 196, 48);
const Color ink = colors::white;
const Color dimInk = Color::fromBytes(255, 255, 255, 180);

// Rounds up so the countdown shows 0 only once the time is used up: 5 s with 3.2 s elapsed leaves
// 1.8 and shows 2. The max keeps an overrun from showing a negative number.
int secondsLeft(const AdService::Showing& s) { return std::max(0, int(std::ceil(s.duration - s.elapsed))); }

void label(TextRenderer& text, const std::string& s, SDL_FRect box, int px, Color c,
           HAlign h = HAlign::Centre) {
    TextStyle style;
    // On a very small window the scaled size could shrink towards 0, so text stops at 8 pixels.
    style.pixelSize = std::max(8, px);
    style.color = c;
    style.hAlign = h;
    style.vAlign = VAlign::Middle;
    text.draw(s, box, style);
}
} // namespace

void AdOverlay::install() {
    if (g_overlay) return;
    g_overlay = OverlayLayer::add(&AdOverlay::draw, [](PointerPhase phase, glm::vec2 screen) {
        // Only a Down can close the ad; other phases are just swallowed while one is showing, so
        // the game sees no stray moves or releases.
        return phase == PointerPhase::Down ? press(screen, g_screen) : Services::ads().isShowing();
    });
}

void AdOverlay::uninstall() {
    if (g_overlay) OverlayLayer::remove(g_overlay);
    g_overlay = 0;
}

// Both draw() and press() take the button's place from here, which keeps the picture and the
// clickable area the same. On 1280x720 the short side is 720, so the button is 216 by 79.2 pixels
// with its top-left at (1028, 604.8).
void AdOverlay::skipButton(glm::vec2 screen, glm::vec2& topLeft, glm::vec2& size) {
    const float u = std::min(screen.x, screen.y);
    size = {u * 0.30f, u * 0.11f};
    topLeft = {screen.x - size.x - u * 0.05f, screen.y - size.y - u * 0.05f};
}

void AdOverlay::draw(Canvas& canvas, TextRenderer& text) {
    const AdService& ads = Services::ads();
    if (!ads.isShowing()) return;
    const AdService::Showing& s = ads.showing();
    const glm::vec2 screen{float(canvas.width()), float(canvas.height())};
    g_screen = screen;
    // Sizes scale with the shorter side, so the layout keeps its proportions in wide and tall
    // windows.
    const float u = std::min(screen.x, screen.y);

    // Canvas shapes take a centre and half extents, so half the screen for both covers all of it.
    canvas.rect(screen * 0.5f, screen * 0.5f, 0.f, {backdrop});
    const glm::vec2 centre{screen.x * 0.5f, screen.y * 0.45f};
    // The width limit matters on tall screens: 1280x720 gives a half width of 512, while 720x1280
    // gives 288 rather than 576.
    const glm::vec2 half{std::min(screen.x * 0.4f, u * 0.8f), u * 0.3f};
    canvas.roundedRect(centre, half, u * 0.04f, 0.f, {card, cardEdge, std::max(2.f, u * 0.004f)});
    const SDL_FRect cardBox{centre.x - half.x, centre.y - half.y, half.x * 2, half.y * 2};

    const bool video = s.kind == AdService::Kind::Rewarded;
    label(text, video ? "Sponsored video" : "Advertisement",
          {cardBox.x + u * 0.04f, cardBox.y + u * 0.02f, cardBox.w, u * 0.06f}, int(u * 0.03f), dimInk,
          HAlign::Left);
    label(text, "Your ad could be here", {cardBox.x, centre.y - u * 0.12f, cardBox.w, u * 0.1f},
          int(u * 0.07f), ink);
    label(text, video ? "Watch to the end to earn your revive" : "Tap anywhere to close",
          {cardBox.x, centre.y + u * 0.02f, cardBox.w, u * 0.08f}, int(u * 0.04f), accent);

    const std::string left = std::to_string(secondsLeft(s));
    if (video) {
        // Progress of the video along the bottom of the card.
        const float barW = cardBox.w - u * 0.12f, barH = u * 0.025f;
        const glm::vec2 barCentre{centre.x, cardBox.y + cardBox.h - u * 0.08f};
        // A video without a duration counts as finished, which also avoids dividing by zero.
        const float done = s.duration > 0.f ? std::clamp(s.elapsed / s.duration, 0.f, 1.f) : 1.f;
        canvas.roundedRect(barCentre, {barW * 0.5f, barH * 0.5f}, barH * 0.5f, 0.f,
                           {Color::fromBytes(255, 255, 255, 60)});
        // The fill's centre moves with its width so that its left end stays put. Its corner radius
        // is capped at half that width, so a sliver 9 pixels wide in an 18 pixel bar gets 4.5
        // instead of 9.
        if (done > 0.f)
            canvas.roundedRect({barCentre.x - barW * 0.5f + barW * done * 0.5f, barCentre.y},
                               {barW * done * 0.5f, barH * 0.5f}, std::min(barH, barW * done) * 0.5f, 0.f,
                               {accent});
        label(text, "Reward in " + left + " s", {cardBox.x, barCentre.y - u * 0.08f, cardBox.w, u * 0.05f},
              int(u * 0.032f), ink);

        glm::vec2 tl, size;
        skipButton(screen, tl, size);
        canvas.roundedRect(tl + size * 0.5f, size * 0.5f, size.y * 0.5f, 0.f,
                           {Color::fromBytes(255, 255, 255, 40), dimInk, std::max(2.f, u * 0.004f)});
        label(text, "Skip", {tl.x, tl.y, size.x, size.y}, int(size.y * 0.45f), ink);
    } else {
        label(text, "Closes in " + left + " s",
              {cardBox.x, cardBox.y + cardBox.h - u * 0.1f, cardBox.w, u * 0.06f}, int(u * 0.032f), dimInk);
        // The close mark in the card's corner.
        const float r = u * 0.035f;
        const glm::vec2 c{cardBox.x + cardBox.w - r * 1.6f, cardBox.y + r * 1.6f};
        canvas.circle(c, r, {Color::fromBytes(0, 0, 0, 90), dimInk, std::max(2.f, u * 0.003f)});
        canvas.line(c - glm::vec2(r * 0.45f), c + glm::vec2(r * 0.45f), std::max(2.f, u * 0.005f), ink);
        canvas.line(c + glm::vec2(-r * 0.45f, r * 0.45f), c + glm::vec2(r * 0.45f, -r * 0.45f),
                    std::max(2.f, u * 0.005f), ink);
    }
}

bool AdOverlay::press(glm::vec2 screen, glm::vec2 screenSize) {
    AdService& ads = Services::ads();
    if (!ads.isShowing()) return false;
    // An interstitial closes on a press anywhere, so the close mark drawn in its corner needs no
    // hit test of its own.
    if (ads.showing().kind == AdService::Kind::Interstitial) {
        ads.closeByPlayer();
        return true;
    }
    glm::vec2 tl, size;
    skipButton(screenSize, tl, size);
    // The button's edges count as inside. A press elsewhere on a video does nothing but is still
    // taken.
    if (screen.x >= tl.x && screen.y >= tl.y && screen.x <= tl.x + size.x && screen.y <= tl.y + size.y)
        ads.closeByPlayer();
    return true; // the game underneath gets nothing while an ad is up
}

} // namespace tr
