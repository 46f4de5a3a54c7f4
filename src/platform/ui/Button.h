#pragma once
// A button of the interface. A tap calls its onPress at once, onRelease when the finger lifts and
// onClick when it lifts on the button; held controls (the on-screen pedals) use press and release.
// Its colours tint the UiImage on the same entity.
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/Registry.h"
#include "platform/render/ColorCodec.h"
#include "platform/ui/HandlerBinding.h"

namespace tr {

class Button : public Component {
    TR_COMPONENT_TYPE(Button)
public:
    static void describe(TypeBuilder<Button>& t);

    /// A button that is not interactable is drawn dimmed and ignores the pointer and scripts.
    bool interactable = true;
    Color normalColor = colors::white;
    Color pressedColor = Color::fromBytes(200, 200, 200);
    Color disabledColor = Color::fromBytes(200, 200, 200, 128);
    std::vector<HandlerBinding> onClick;
    std::vector<HandlerBinding> onPress;
    std::vector<HandlerBinding> onRelease;

    void setInteractable(bool on) { interactable = on; }
    /// Held down by the pointer or a script.
    bool held() const { return held_; }
    /// The tint its image gets now.
    Color tint() const;

    /// Runs onPress (nothing when not interactable or already held).
    void press();
    /// Runs onRelease, and onClick too when `click`. Nothing when it was not held.
    void release(bool click);

    void onLiveChanged(bool live) override;

private:
    void run(const std::vector<HandlerBinding>& calls);
    bool held_ = false;
};

} // namespace tr
