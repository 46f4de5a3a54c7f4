/*
 * Turns mouse, finger and script input into calls on overlays, buttons and world behaviours. Each
 * entry point works out both a screen and a world position and ends in route(), which picks an
 * owner on the press and stores it in pointers_ under the pointer's id. Later moves go to that
 * owner without choosing again, and the release removes the entry. Window input passes through
 * feedInput() first, so handlers called from route() find Input already updated. Scripted button
 * actions skip pointers_ and go straight to press() and release().
 */
#include "platform/ui/PointerRouter.h"

#include "platform/core/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/OverlayLayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayout.h"

namespace tr {

namespace {

View2D mainView(Engine& engine) {
    Camera* cam = Camera::main(engine);
    return cam ? cam->view() : Camera::fallbackView();
}

// Checked before every call into a behaviour, since one picked at the press may be gone, disabled
// or not yet started by the time of a move or release.
bool live(const Behaviour* b) { return b && b->isActiveAndEnabled() && b->started(); }

Button* findButton(const Scene& scene, const std::string& name) {
    Button* found = nullptr;
    scene.forEach(
        [&](Entity* e) {
            // forEach has no early exit here, so the test on found is what keeps the first match.
            // An entity that matches but has no enabled Button does not end the search.
            if (found || !e->alive() || (e->name() != name && e->path() != name)) return;
            if (auto* b = e->get<Button>(); b && b->enabled()) found = b;
        },
        false);
    return found;
}

} // namespace

void PointerRouter::fromScreen(PointerPhase phase, glm::vec2 screen, PointerId id) {
    const glm::vec2 world = mainView(engine_).screenToWorld(screen);
    if (id != kMousePointer && phase == PointerPhase::Down) engine_.input().noteTouch();
    feedInput(phase, screen, world, id);
    route(phase, screen, world, id);
}

glm::vec2 PointerRouter::toWorld(glm::vec2 screen) const { return mainView(engine_).screenToWorld(screen); }

void PointerRouter::fromWorld(PointerPhase phase, glm::vec2 world) {
    const glm::vec2 screen = mainView(engine_).worldToScreen(world);
    // The script already set the press flags; a move only adds where it is on the screen.
    engine_.input().pointerEvent(PointerPhase::Move, world, screen);
    route(phase, screen, world, kMousePointer);
}

void PointerRouter::fromReference(PointerPhase phase, glm::vec2 reference, PointerId id) {
    const Viewport vp = Camera::screen();
    // Each axis is scaled on its own: on a 1920x1080 screen the reference point (640, 360) becomes
    // (960, 540).
    const glm::vec2 screen{reference.x * float(vp.width) / 1280.f, reference.y * float(vp.height) / 720.f};
    fromScreen(phase, screen, id);
}

void PointerRouter::feedInput(PointerPhase phase, glm::vec2 screen, glm::vec2 world, PointerId id) {
    // Only a press can claim the primary role. If finger 1 is down and finger 2 joins, finger 2 is
    // ignored here, and it stays ignored after finger 1 lifts until it is pressed again.
    if (phase == PointerPhase::Down && !hasPrimary_) {
        hasPrimary_ = true;
        primary_ = id;
    }
    if (!hasPrimary_ || id != primary_) return;
    engine_.input().pointerEvent(phase, world, screen);
    if (phase == PointerPhase::Up) hasPrimary_ = false;
}

PointerRouter::Hit PointerRouter::hitTest(glm::vec2 screen) const {
    const Viewport vp = Camera::screen();
    Entity* top = nullptr;
    // The walk runs in drawing order, so each match overwrites the one before it and the last,
    // topmost one is left in top.
    UiLayout::visit(engine_, {float(vp.width), float(vp.height)}, [&](const UiElement& el) {
        if (!el.box.contains(screen)) return;
        auto* img = el.entity->get<UiImage>();
        auto* btn = el.entity->get<Button>();
        // An image with raycastTarget off lets the point through unless its entity also has an
        // enabled button. A button that is not interactable still counts, so it blocks what lies
        // behind it.
        if ((img && img->enabled() && img->raycastTarget) || (btn && btn->enabled())) top = el.entity;
    });
    Hit hit;
    if (!top) return hit;
    // A plain panel leaves any true and button null, which route() reads as a press to swallow.
    hit.any = true;
    // A touch on a button's caption or icon belongs to the button.
    for (Entity* e = top; e && !e->get<UiCanvas>(); e = e->parent())
        if (auto* b = e->get<Button>(); b && b->enabled()) {
            hit.button = b;
            break;
        }
    return hit;
}

void PointerRouter::route(PointerPhase phase, glm::vec2 screen, glm::vec2 world, PointerId id) {
    if (phase == PointerPhase::Down) {
        // A second press of the same pointer without a release.
        if (pointers_.count(id)) route(PointerPhase::Up, screen, world, id);
        // The nested release above has erased any old entry, so this starts a fresh one with no
        // owner, button or behaviours left over.
        Pointer& p = pointers_[id];
        if (OverlayLayer::offerPress(screen, p.overlay)) {
            p.owner = Owner::Overlay;
            return;
        }
        if (Hit h = hitTest(screen); h.any) {
            p.owner = Owner::Interface;
            // A button that is not interactable still makes the interface the owner, but p.button
            // stays empty, so later moves and the release do nothing.
            if (h.button && h.button->interactable) {
                p.button = h.button;
                press(*h.button, {});
            }
            return;
        }
        p.owner = Owner::World;
        // The pick is made once. A drag keeps calling these same behaviours even when the pointer
        // has left their collider.
        p.touched = pickWorld(world);
        for (auto& b : p.touched)
            if (live(b.get())) b->onPointerDown();
        return;
    }
    const auto it = pointers_.find(id);
    // A move or release of a pointer that was never pressed (or was released already) goes nowhere.
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    switch (p.owner) {
    case Owner::Overlay:
        OverlayLayer::forward(p.overlay, phase, screen);
        break;
    case Owner::Interface:
        if (Button* held = p.button.get()) {
            // Tested afresh on every move, so another element appearing on top counts as sliding
            // off too.
            const bool over = hitTest(screen).button == held;
            // A thumb that slides off a held button lets go of it, as lifting it would.
            if (phase == PointerPhase::Up || !over) {
                // It is a click only if the pointer is lifted while still over the button; sliding
                // off releases without one.
                release(*held, phase == PointerPhase::Up && over, {});
                // With the reference cleared, sliding back on does not press again and the final
                // Up does not release twice.
                p.button.reset();
            }
        }
        break;
    case Owner::World:
        for (auto& b : p.touched)
            if (live(b.get())) phase == PointerPhase::Move ? b->onPointerDrag() : b->onPointerUp();
        break;
    case Owner::None:
        break;
    }
    if (phase == PointerPhase::Up) pointers_.erase(it);
}

namespace {
void noteInput(Engine& engine, Button& b, bool down, const std::string& alias) {
    // Game code may ask Input for a held control by name or by path, or by what a script called it.
    const std::string name = b.entity()->name(), path = b.entity()->path();
    // Each distinct name gets one event. For a button at the root whose path equals its name, the
    // tests below avoid sending the same event twice.
    engine.input().buttonEvent(name, down);
    if (path != name) engine.input().buttonEvent(path, down);
    if (!alias.empty() && alias != name && alias != path) engine.input().buttonEvent(alias, down);
}
} // namespace

void PointerRouter::press(Button& b, const std::string& alias) {
    // Input is told first, so a handler run by b.press() already sees the button as held. It also
    // reads the entity's name before that handler can destroy the panel.
    noteInput(engine_, b, true, alias);
    b.press();
}

void PointerRouter::release(Button& b, bool click, const std::string& alias) {
    noteInput(engine_, b, false, alias);
    b.release(click);
}

bool PointerRouter::scriptedButton(const std::string& name, ButtonAction action) {
    Button* b = nullptr;
    // The active scene is searched before the persistent one, so its button wins when both have
    // the name.
    if (Scene* s = engine_.activeScene()) b = findButton(*s, name);
    if (!b) b = findButton(engine_.persistentScene(), name);
    if (!b) return false;
    // Found but not interactable still returns true: the name was right, there is just nothing to
    // press.
    if (!b->interactable) return true;
    if (action != ButtonAction::Up) press(*b, name);
    // A press that destroyed the button's own panel leaves nothing to release.
    if (action != ButtonAction::Down && b->alive()) release(*b, action == ButtonAction::Click, name);
    return true;
}

void PointerRouter::installForScripts() {
    // These callbacks hold a bare pointer to this router, so uninstallForScripts() must run before
    // the router is destroyed.
    ScriptedInput::buttonRouter = [this](Engine&, const std::string& name, ButtonAction action) {
        return scriptedButton(name, action);
    };
    ScriptedInput::pointerRouter = [this](Engine&, PointerPhase phase, float x, float y) {
        fromWorld(phase, {x, y});
    };
    ScriptedInput::fingerRouter = [this](Engine&, PointerPhase phase, long long id, float x, float y) {
        fromReference(phase, {x, y}, id);
    };
}

void PointerRouter::uninstallForScripts() {
    ScriptedInput::buttonRouter = nullptr;
    ScriptedInput::pointerRouter = nullptr;
    ScriptedInput::fingerRouter = nullptr;
}

} // namespace tr
