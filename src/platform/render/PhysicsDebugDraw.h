#pragma once
// The physics overlay (F3): every collider's shape at its body's real pose, the joints between
// bodies, and the points where bodies touch. It shows what the simulation holds, not what is drawn.
namespace tr {

class Canvas;
class Scene;
class View2D;

class PhysicsDebugDraw {
public:
    static void draw(Scene& scene, Canvas& canvas, const View2D& view);
};

} // namespace tr
