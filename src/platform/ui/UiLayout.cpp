/*
 * Turns the canvas trees into a flat run of callbacks, one per element. visit() starts each sorted
 * canvas with a box the size of the screen, and walk() hands box, scale and opacity down by value,
 * so siblings cannot affect each other. Nothing is cached: each call lays everything out again.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiCanvas.h"

namespace tr {

namespace {

void collect(const Scene& scene, std::vector<UiCanvas*>& out) {
    scene.forEach(
        [&](Entity* e) {
            if (!e->alive()) return;
            if (auto* c = e->get<UiCanvas>(); c && c->enabled()) out.push_back(c);
        },
        false);
}

void walk(Entity* e, UiElement parent, const std::function<void(const UiElement&)>& f) {
    // Returning here drops the whole subtree, not just this entity.
    if (!e->alive() || !e->activeInHierarchy()) return;
    // A canvas inside another one is drawn as a canvas of its own, in its sorting order.
    if (auto* c = e->get<UiCanvas>(); c && c->enabled()) return;
    UiElement el = parent;
    el.entity = e;
    const glm::vec3 s = e->localScale();
    // Without a UiRect the element keeps its parent's box and scale, and its own local scale is
    // ignored.
    if (auto* r = e->get<UiRect>()) {
        el.box = r->place(parent.box, parent.scale, {s.x, s.y});
        el.scale = parent.scale * glm::vec2(s.x, s.y);
    }
    f(el);
    // Only the children get the fade, since f has already seen the button itself. Nested fades
    // multiply: 0.5 inside 0.5 gives 0.25.
    UiElement forChildren = el;
    if (auto* b = e->get<Button>(); b && b->enabled() && !b->interactable)
        forChildren.groupAlpha *= b->disabledColor.a;
    for (std::size_t i = 0; i < e->childCount(); ++i) walk(e->child(i), forChildren, f);
}

} // namespace

std::vector<UiCanvas*> UiLayout::canvases(Engine& engine) {
    std::vector<UiCanvas*> out;
    if (Scene* s = engine.activeScene()) collect(*s, out);
    // Added second, so the stable sort draws kept canvases over scene canvases of equal order.
    collect(engine.persistentScene(), out);
    std::stable_sort(out.begin(), out.end(),
                     [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void UiLayout::visit(Engine& engine, glm::vec2 screenSize, const std::function<void(const UiElement&)>& f) {
    const float scale = UiCanvas::scaleFor(screenSize.x, screenSize.y);
    for (UiCanvas* c : canvases(engine)) {
        UiElement root;
        root.canvas = c;
        root.entity = c->entity();
        root.box = {0.f, 0.f, screenSize.x, screenSize.y};
        root.scale = glm::vec2(scale);
        Entity* e = c->entity();
        for (std::size_t i = 0; i < e->childCount(); ++i) walk(e->child(i), root, f);
    }
}

} // namespace tr
