/*
 * Toggles an animated set of spikes between two states. Each call of Switch_ChongThut plays a
 * click, flips isGo and plays the matching state on the Animator that onStart looked up.
 */
#include "game/hazards/ChongThut.h"

#include "game/audio/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"

namespace tr {

void ChongThut::describe(TypeBuilder<ChongThut>& t) {
    t.handler("Switch_ChongThut", &ChongThut::Switch_ChongThut);
    t.check([](const ChongThut& c) -> std::string {
        const Animator* a = c.entity()->get<Animator>();
        if (!a) return "the spikes need an Animator on the same entity";
        for (const char* state : {"go", "idle"})
            if (!a->findState(state)) return std::string("the Animator needs a state \"") + state + "\"";
        return {};
    });
}

void ChongThut::onStart() { myAni = Ref<Animator>(entity()->get<Animator>()); }

void ChongThut::Switch_ChongThut() {
    if (SoundManager* sm = SoundManager::instance.get())
        sm->soundPingPing();
    else
        Log::get().warn("ChongThut on " + entity()->path() + ": no sound manager for the click");
    // isGo starts out true, so the first call plays "idle" and the second "go". A missing sound
    // manager is only logged and does not stop the toggle.
    isGo = !isGo;
    Animator* a = myAni.get();
    if (!a) {
        Log::get().warn("ChongThut on " + entity()->path() + ": no Animator to move the spikes");
        return;
    }
    a->play(isGo ? "go" : "idle");
}

} // namespace tr
