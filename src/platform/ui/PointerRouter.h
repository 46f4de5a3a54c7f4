#pragma once
// Where a press of the mouse or a finger goes: to an overlay that takes it, else to the topmost
// interface element under it (a button reacts, a panel just swallows it), else into the world, to
// the behaviours on the collider under it. Moves and the release follow the press. Every finger is
// a pointer of its own (the mouse is one more), so a thumb can hold one button while another
// thumb holds a second.
#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/input/Input.h"

namespace tr {

class Behaviour;
class Button;
class Engine;
class Entity;

/// Which pointer: the mouse, or a finger by the id the touch screen gave it.
using PointerId = long long;
inline constexpr PointerId kMousePointer = -1;

class PointerRouter {
public:
    explicit PointerRouter(Engine& engine) : engine_(engine) {}

    /// From the window: screen pixels. Routes the pointer; Input's own pointer (world through the
    /// main camera) follows the first pointer pressed while no other was down.
    void fromScreen(PointerPhase phase, glm::vec2 screen, PointerId id = kMousePointer);
    /// Where a screen point is in the world, through the main camera.
    glm::vec2 toWorld(glm::vec2 screen) const;
    /// From an input script: world metres; Input already holds them.
    void fromWorld(PointerPhase phase, glm::vec2 world);
    /// From an input script's finger events: reference pixels (1280x720, origin top-left).
    void fromReference(PointerPhase phase, glm::vec2 reference, PointerId id);
    /// Pointers that are down now.
    std::size_t pointersDown() const { return pointers_.size(); }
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
    enum class Owner { None, Overlay, Interface, World };
    /// What one pressed pointer is doing until it is released.
    struct Pointer {
        Owner owner = Owner::None;
        int overlay = 0;
        Ref<Button> button;
        std::vector<Ref<Behaviour>> touched;
    };
    void route(PointerPhase phase, glm::vec2 screen, glm::vec2 world, PointerId id);
    /// Input's single pointer (the revive marker's drag) follows the primary pointer only.
    void feedInput(PointerPhase phase, glm::vec2 screen, glm::vec2 world, PointerId id);
    void press(Button& b, const std::string& alias);
    void release(Button& b, bool click, const std::string& alias);
    /// Behaviours on the collider under a world point and on its body's entity.
    std::vector<Ref<Behaviour>> pickWorld(glm::vec2 world) const;

    Engine& engine_;
    std::map<PointerId, Pointer> pointers_;
    bool hasPrimary_ = false;
    PointerId primary_ = kMousePointer;
};

} // namespace tr
