/*
 * Shows and changes the player's settings, with storage as the one source for what the panel
 * displays. Each setting's handler reads the stored value, works out the next one and writes it
 * back, then calls show() to rebuild the lines from storage. Music, effects, full screen and touch
 * buttons are also applied to the running game in the same press, through shared static state or
 * the window control.
 */
#include "game/frontend/SettingsPanel.h"

#include <algorithm>

#include "game/audio/SoundManager.h"
#include "game/level/GlobalValue.h"
#include "game/riders/common/TouchPanel.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"
#include "platform/ui/UiText.h"
#include "platform/window/FullscreenControl.h"

namespace tr {

namespace {
// Clamping on every read keeps an out-of-range stored number from reaching the arithmetic or the
// label lookup below.
int stored(const char* key, int fallback, int lo, int hi) {
    return std::clamp(Services::storage().get(key, fallback), lo, hi);
}
void say(const Ref<UiText>& text, const std::string& line) {
    if (text) text->setText(line);
}
} // namespace

void SettingsPanel::describe(TypeBuilder<SettingsPanel>& t) {
    t.field("txtMusic", &SettingsPanel::txtMusic)
        .field("txtEffects", &SettingsPanel::txtEffects)
        .field("txtBlood", &SettingsPanel::txtBlood)
        .field("txtFullScreen", &SettingsPanel::txtFullScreen)
        .field("txtTouch", &SettingsPanel::txtTouch)
        .field("panel", &SettingsPanel::panel);
    t.handler("OnClick_Music", &SettingsPanel::OnClick_Music)
        .handler("OnClick_Effects", &SettingsPanel::OnClick_Effects)
        .handler("OnClick_Blood", &SettingsPanel::OnClick_Blood)
        .handler("OnClick_FullScreen", &SettingsPanel::OnClick_FullScreen)
        .handler("OnClick_Touch", &SettingsPanel::OnClick_Touch)
        .handler("OnClick_Open", &SettingsPanel::OnClick_Open)
        .handler("OnClick_Close", &SettingsPanel::OnClick_Close);
}

int SettingsPanel::nextVolume(int percent) {
    // Steps down to the next lower multiple of 25 and wraps from 0 to 100. Subtracting 1 first
    // makes an exact multiple move on: 75 gives 74 / 25 * 25 = 50, while an in-between 60 also
    // gives 50, and 25 gives 0.
    if (percent <= 0) return 100;
    return std::max(0, (percent - 1) / 25 * 25);
}

void SettingsPanel::onStart() { show(); }

void SettingsPanel::show() {
    say(txtMusic, "Music " + std::to_string(stored("MusicVolume", 100, 0, 100)) + "%");
    say(txtEffects, "Effects " + std::to_string(stored("EffectsVolume", 100, 0, 100)) + "%");
    say(txtBlood, std::string("Blood ") + (stored("Blood", 1, 0, 1) ? "on" : "off"));
    say(txtFullScreen, std::string("Full screen ") + (stored("FullScreen", 0, 0, 1) ? "on" : "off"));
    static const char* const touch[] = {"off", "on", "auto"};
    // The stored number indexes the label array directly, so the clamp range 0 to 2 must match its
    // length and order.
    say(txtTouch, std::string("Touch buttons ") + touch[stored("TouchButtons", 2, 0, 2)]);
}

void SettingsPanel::OnClick_Open() {
    if (auto* sm = SoundManager::instance.get()) sm->soundButton();
    // The lines are rebuilt before the panel appears, so it opens with the values stored now.
    show();
    if (panel) panel->setActive(true);
}

void SettingsPanel::OnClick_Close() {
    if (auto* sm = SoundManager::instance.get()) sm->soundButton();
    if (panel) panel->setActive(false);
}

void SettingsPanel::OnClick_Music() {
    const int v = nextVolume(stored("MusicVolume", 100, 0, 100));
    Services::storage().set("MusicVolume", v);
    // Storage holds whole percent while the live volume is a fraction: 75 becomes 0.75. It is set
    // before Apply_Volumes is called.
    SoundSource::musicVolume = float(v) / 100.f;
    if (auto* sm = SoundManager::instance.get()) sm->Apply_Volumes();
    show();
}

void SettingsPanel::OnClick_Effects() {
    const int v = nextVolume(stored("EffectsVolume", 100, 0, 100));
    Services::storage().set("EffectsVolume", v);
    SoundSource::effectsVolume = float(v) / 100.f;
    if (auto* sm = SoundManager::instance.get()) sm->soundButton();
    show();
}

void SettingsPanel::OnClick_Blood() {
    Services::storage().set("Blood", stored("Blood", 1, 0, 1) ? 0 : 1);
    // The new choice is stored either way; this only notes that the command line has the say in
    // the current run.
    if (GlobalValue::bloodFromCommandLine) Log::get().info("SettingsPanel: --blood decides for this run");
    show();
}

void SettingsPanel::OnClick_FullScreen() {
    const int on = stored("FullScreen", 0, 0, 1) ? 0 : 1;
    Services::storage().set("FullScreen", on);
    // The choice stays stored even when there is no window to apply it to.
    if (!FullscreenControl::apply(on != 0)) Log::get().info("SettingsPanel: no window to change");
    show();
}

void SettingsPanel::OnClick_Touch() {
    // From the default 2 the presses go auto, off, on and back to auto. The numbers must keep the
    // same meaning here, in the labels of show() and in the mapping to TouchPanel::Mode.
    const int mode = (stored("TouchButtons", 2, 0, 2) + 1) % 3;
    Services::storage().set("TouchButtons", mode);
    TouchPanel::mode = mode == 0   ? TouchPanel::Mode::Off
                       : mode == 1 ? TouchPanel::Mode::On
                                   : TouchPanel::Mode::Auto;
    show();
}

} // namespace tr
