#include "game/frontend/FadingSplashScreen.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"

namespace tr {

void FadingSplashScreen::describe(TypeBuilder<FadingSplashScreen>& t) {
    t.field("screen1", &FadingSplashScreen::screen1)
        .field("screen2", &FadingSplashScreen::screen2)
        .field("logo", &FadingSplashScreen::logo)
        .field("fadeTime", &FadingSplashScreen::fadeTime)
        .field("minWaitTimeBeforeChangeScene", &FadingSplashScreen::minWaitTimeBeforeChangeScene);
}

float FadingSplashScreen::frameDuration() const {
    // The fades may take their first step inside a start call, before the frame's delta is set.
    const Engine& e = engineRef();
    return e.suspended() ? 0.f : e.time().unscaledDeltaTime * e.timeScale();
}

void FadingSplashScreen::onStart() {
    if (screen1) color1 = screen1->color;
    if (screen2) color2 = screen2->color;
    if (!screen1 || !screen2 || !logo) Log::get().warn("FadingSplashScreen: a screen or the logo is missing");
    startRoutine(LoadLevelAsync());
    if (screen1) screen1->setColor(color2);
    if (screen2) screen2->setColor(color1);
    if (logo) {
        logoColor = logo->color.withAlpha(0.f);
        logo->setColor(logoColor);
    }
    startRoutine(FadingScreenEffect());
    startRoutine(SymbolFadeFromAlpha());
    startRoutine(StartGame());
}

Routine FadingSplashScreen::LoadLevelAsync() {
    const std::string next = engineRef().sceneNameAt(1);
    Log::get().warn("ASync load started: " + next);
    async = engineRef().loadSceneAsync(next);
    if (!async) co_return;
    async->allowSceneActivation = false;
    // Named, not a temporary: GCC 12 destroys a capturing lambda temporary twice inside co_await.
    auto loaded = waitUntil([load = async] { return load->isDone(); });
    co_await loaded;
}

// Both fades step once per drawn frame, the first step at once, so the first frame already shows
// one frame's worth of fade.
Routine FadingSplashScreen::FadingScreenEffect() {
    float progress = 0.f;
    do {
        progress += frameDuration() / fadeTime;
        const float t = std::clamp(progress, 0.f, 1.f);
        if (screen1) screen1->setColor(lerp(color2, color1, t));
        if (screen2) screen2->setColor(lerp(color1, color2, t));
        co_await waitFrame();
    } while (progress < 1.f);
}

Routine FadingSplashScreen::SymbolFadeFromAlpha() {
    float progress = 0.f;
    do {
        progress += frameDuration() / fadeTime;
        logoColor.a = std::clamp(progress, 0.f, 1.f);
        if (logo) logo->setColor(logoColor);
        co_await waitFrame();
    } while (progress < 1.f);
}

Routine FadingSplashScreen::StartGame() {
    co_await wait(minWaitTimeBeforeChangeScene);
    if (async)
        async->allowSceneActivation = true;
    else
        engineRef().loadScene(1); // the background load could not start: switch the plain way
}

} // namespace tr
