/*
 * Starts one endless routine that rewrites the caption with zero to three dots, one step per wait.
 */
#include "game/frontend/LoadingText.h"

#include "platform/core/Log.h"
#include "platform/ui/UiText.h"

namespace tr {

void LoadingText::describe(TypeBuilder<LoadingText>& t) {
    t.field("textObject", &LoadingText::textObject)
        .field("waitTime", &LoadingText::waitTime)
        .field("textString", &LoadingText::textString);
}

void LoadingText::onStart() {
    if (!textObject) Log::get().warn("LoadingText on " + entity()->path() + ": no text to animate");
    startRoutine(Animate_Text());
}

Routine LoadingText::Animate_Text() {
    static constexpr const char* dots[] = {"", ".", "..", "..."};
    // The text set in the scene stays up for this first wait; at the default 0.3 seconds each
    // later round of four captions takes about 1.2 seconds.
    co_await wait(waitTime);
    for (;;) {
        for (const char* d : dots) {
            if (textObject) textObject->setText(textString + d);
            co_await wait(waitTime);
        }
    }
}

} // namespace tr
