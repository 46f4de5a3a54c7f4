#pragma once
// Lays out every interface canvas for a screen size and walks its elements in drawing order:
// canvases by sorting order (then tree order), inside a canvas depth first in tree order. Drawing
// and pointer hit tests share this walk, so what is seen on top is what gets touched.
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/UiRect.h"

namespace tr {

class Engine;
class Entity;
class UiCanvas;

struct UiElement {
    Entity* entity = nullptr;
    const UiCanvas* canvas = nullptr;
    UiBox box;
    /// Reference pixels to screen pixels here (the canvas scale times the entities' scales).
    glm::vec2 scale{1.f};
    /// Opacity handed down by a non-interactable button to its caption.
    float groupAlpha = 1.f;
};

class UiLayout {
public:
    /// Active canvases of the active scene and of the kept entities, in drawing order.
    static std::vector<UiCanvas*> canvases(Engine& engine);
    /// Calls `f` for every active entity below each canvas (not the canvas itself), in drawing order.
    static void visit(Engine& engine, glm::vec2 screenSize, const std::function<void(const UiElement&)>& f);
};

} // namespace tr
