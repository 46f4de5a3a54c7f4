#include "platform/ui/Button.h"

#include "platform/core/Engine.h"

namespace tr {

void Button::describe(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("onClick", &Button::onClick)
        .field("onPress", &Button::onPress)
        .field("onRelease", &Button::onRelease);
}

Color Button::tint() const {
    if (!interactable) return disabledColor;
    return held_ ? pressedColor : normalColor;
}

void Button::press() {
    if (!interactable || held_ || !isActiveAndEnabled()) return;
    held_ = true;
    run(onPress);
}

void Button::release(bool click) {
    if (!held_) return;
    held_ = false;
    if (!alive()) return;
    run(onRelease);
    if (click && interactable && isActiveAndEnabled()) run(onClick);
}

void Button::onLiveChanged(bool live) {
    // A panel closed under the finger must not leave its pedal held down.
    if (!live && held_) release(false);
}

void Button::run(const std::vector<HandlerBinding>& calls) {
    Engine* e = engine();
    if (!e) return;
    const std::string who = "button " + entity()->path();
    // A handler may destroy this button's panel, and `calls` with it: copy what is needed first.
    const std::vector<HandlerBinding> snapshot = calls; // NOLINT(performance-unnecessary-copy-initialization)
    for (const HandlerBinding& b : snapshot) b.invoke(*e, who);
}

} // namespace tr
