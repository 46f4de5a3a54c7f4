#pragma once
// Draws the frame: the main camera's background, every visible sprite by sorting order, the
// interface canvases, the overlays, and the physics overlay (F3). The same code draws into the
// window and into an offscreen image (headless screenshots, tests, benchmarks).
#include <functional>
#include <glm/mat4x4.hpp>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/OverlayLayer.h"
#include "platform/render/View2D.h"

namespace tr {

class Canvas;
class Sprite;
class TextRenderer;

class RenderSystem : public FrameSystem {
public:
    /// Both must outlive the system. Without a canvas it only keeps the screen size for cameras.
    RenderSystem(Canvas* canvas, TextRenderer* text);

    /// Stage 1: cameras and the interface learn the screen size before input is routed.
    void input(Engine& engine) override;
    /// Stage 7: draws the frame unless drawing is switched off (headless runs draw only the frame
    /// they save).
    void draw(Engine& engine) override;
    /// Draws now, whatever the switch says.
    void drawFrame(Engine& engine);

    /// Draws the interface canvases between the sprites and the overlays. Set by whoever puts the
    /// modules together, so that drawing does not depend on the interface widgets.
    using InterfacePass = std::function<void(Engine&, Canvas&, TextRenderer&)>;
    void setInterface(InterfacePass pass) { interface_ = std::move(pass); }

    void setDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_; }
    /// The physics overlay: colliders, joints and contacts over the picture.
    void setDebugOverlay(bool on) { debug_ = on; }
    bool debugOverlay() const { return debug_; }

    /// Overlays for other modules (the simulated ads): see OverlayLayer.
    static int addOverlay(OverlayLayer::Draw draw, OverlayLayer::Pointer pointer = {}) {
        return OverlayLayer::add(std::move(draw), std::move(pointer));
    }
    static void removeOverlay(int id) { OverlayLayer::remove(id); }

    /// What the last frame drew (for tests and benchmarks).
    struct Stats {
        int sprites = 0; ///< drawn
        int culled = 0;  ///< visible but outside the view
    };
    const Stats& stats() const { return stats_; }

    /// The world matrix a sprite's entity is drawn with: between the last two physics steps for
    /// entities that bodies move, the entity's own otherwise.
    static glm::mat4 drawnMatrix(Engine& engine, const Entity& e);

private:
    void syncScreen();
    void drawSprites(Engine& engine, const View2D& view);

    Canvas* canvas_;
    TextRenderer* text_;
    InterfacePass interface_;
    bool drawing_ = true;
    bool debug_ = false;
    Stats stats_;
    struct Item {
        const Sprite* sprite;
        int order;
        std::size_t index;
    };
    std::vector<Item> items_;
};

} // namespace tr
