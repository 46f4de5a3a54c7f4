#pragma once
// The orthographic side-view camera: its entity's position is the centre of the view, `size` half
// the visible height in metres. A wider window shows more of the track, never less of its height.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/data/Registry.h"
#include "platform/render/Color.h"
#include "platform/render/ColorCodec.h"
#include "platform/render/View2D.h"

namespace tr {

class Engine;

class Camera : public Component {
    TR_COMPONENT_TYPE(Camera)
public:
    static void describe(TypeBuilder<Camera>& t);

    /// Half the visible height in metres (> 0).
    float size = 5.f;
    static constexpr Color kDefaultBackground = Color::fromBytes(0x20, 0x24, 0x30);
    Color background = kDefaultBackground;
    /// Marks the scene's main camera; without one, the first camera is.
    bool isMain = false;

    /// The camera that draws the frame: the first live one with isMain in the active scene, else
    /// its first live camera, else the same in the scene of kept entities. nullptr when none.
    static Camera* main(Engine& engine);

    /// The picture this camera gives on the current screen.
    View2D view() const;
    /// Screen pixels (origin top-left, y down) to world metres and back, for the current screen.
    glm::vec2 screenToWorld(glm::vec2 px) const;
    glm::vec2 worldToScreen(glm::vec2 world) const;

    /// The drawing surface in pixels, kept up to date by the renderer (1280x720 until it says).
    static Viewport screen() { return screen_; }
    static void setScreen(Viewport v) { screen_ = v; }
    /// The view drawn when a scene has no camera.
    static View2D fallbackView() { return View2D({0.f, 0.f}, 5.f, screen_); }

private:
    static inline Viewport screen_{0, 0, 1280, 720};
};

} // namespace tr
