#pragma once
// The splash screen: two full-screen sprites cross-fade, the logo fades in, and the next scene
// loads in the background and takes over once the splash has stayed long enough.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"
#include "platform/render/Color.h"

namespace tr {

class Sprite;
class AsyncLoad;

class FadingSplashScreen : public Behaviour {
    TR_COMPONENT_TYPE(FadingSplashScreen)
public:
    static void describe(TypeBuilder<FadingSplashScreen>& t);

    Color color1;
    Color color2;
    Ref<Sprite> screen1;
    Ref<Sprite> screen2;
    Ref<Sprite> logo;
    std::shared_ptr<AsyncLoad> async;
    float fadeTime = 2.f;
    float minWaitTimeBeforeChangeScene = 5.f;
    Color logoColor;

    void onStart() override;

    Routine LoadLevelAsync();
    Routine FadingScreenEffect();
    Routine SymbolFadeFromAlpha();
    Routine StartGame();

private:
    float frameDuration() const;
};

} // namespace tr
