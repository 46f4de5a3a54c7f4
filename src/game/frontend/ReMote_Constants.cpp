#include "game/frontend/ReMote_Constants.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"

namespace tr {

void ReMote_Constants::describe(TypeBuilder<ReMote_Constants>& t) {
    t.field("isRemote_Enable", &ReMote_Constants::isRemote_Enable)
        .field("remoteKey", &ReMote_Constants::remoteKey)
        .field("waitTime", &ReMote_Constants::waitTime);
}

void ReMote_Constants::onStart() { startRoutine(Delay_LoadNextScene()); }

Routine ReMote_Constants::Delay_LoadNextScene() {
    co_await wait(waitTime);
    // Our remote settings are read from a file at start-up, so by now they have long arrived.
    if (!remoteKey.empty()) isRemote_Enable = Services::remote().getBool(remoteKey, isRemote_Enable);
    Log::get().info(std::string("isRemote_Enable = ") + (isRemote_Enable ? "True" : "False"));
    Services::storage().set("isRemote_Enable", isRemote_Enable ? 1 : 0);
    engineRef().loadScene(1);
}

} // namespace tr
