#pragma once
// The browser build's hooks for its page (see WebHooks.cpp); nothing of this exists natively.
#include "platform/core/Engine.h"

namespace tr {

/// The engine the page's questions go to.
void setWebEngine(Engine* engine);

class GameSetup;
/// The frame loop the page may step by hand.
void setWebSetup(GameSetup* setup);

} // namespace tr
