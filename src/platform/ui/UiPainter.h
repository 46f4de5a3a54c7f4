#pragma once
// Draws the interface canvases over the world.
#include <glm/vec2.hpp>

namespace tr {

class Canvas;
class Engine;
class TextRenderer;

class UiPainter {
public:
    static void draw(Engine& engine, Canvas& canvas, TextRenderer& text);
};

} // namespace tr
