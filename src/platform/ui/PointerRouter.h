#pragma once
// Where a press of the mouse or a finger goes: to an overlay that takes it, else to the topmost
// interface element under it (a button reacts, a panel just swallows it), else into the world, to
// the behaviours on the collider under it. Moves and the release follow the press.
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/input/Input.h"

namespace tr {

class Behaviour;
class Button;
class Engine;
class Entity;

class PointerRouter {
public:
    explicit PointerRouter(Engine& engine) : engine_(engine) {}

    /// From the window: screen pixels. Sets Input's pointer (world through the main camera) and routes.
    void fromScreen(PointerPhase phase, glm::vec2 screen);
    /// From an input script: world metres; Input already holds them.
    void fromWorld(PointerPhase phase, glm::vec2 world);
    /// A scripted `click`, `button-down` or `button-up` by entity name or path. False when no
    /// active button has that name or path.
    bool scriptedButton(const std::string& name, ButtonAction action);

    /// The topmost interface element under a screen point, and the button it belongs to.
    struct Hit {
        bool any = false;
        Button* button = nullptr;
    };
    Hit hitTest(glm::vec2 screen) const;

    /// Installs this router as the scripted input's button and pointer router (and removes it).
    void installForScripts();
    static void uninstallForScripts();

private:
    void route(PointerPhase phase, glm::vec2 screen, glm::vec2 world);
    void press(Button& b, const std::string& alias);
    void release(Button& b, bool click, const std::string& alias);
    /// Behaviours on the collider under a world point and on its body's entity.
    std::vector<Ref<Behaviour>> pickWorld(glm::vec2 world) const;

    enum class Owner { None, Overlay, Interface, World };
    Engine& engine_;
    Owner owner_ = Owner::None;
    int overlay_ = 0;
    Ref<Button> button_;
    std::vector<Ref<Behaviour>> touched_;
};

} // namespace tr
