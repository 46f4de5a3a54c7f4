#include "game/ads/AdsManager.h"

#include <cstdio>

#include "game/level/Revive_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"

namespace tr {

namespace {
// Game time as the log shows it: up to six significant digits, no trailing zeros.
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
} // namespace

void AdsManager::describe(TypeBuilder<AdsManager>& t) {
    t.handler("ShowDefaultAd", &AdsManager::ShowDefaultAd)
        .handler("ShowRewardedAd", &AdsManager::ShowRewardedAd);
}

void AdsManager::onCreated() {
    // Every level may bring an "AdsControl"; only the first of the run lives on.
    if (instance && instance.get() != this) {
        duplicate_ = true;
        entity()->destroy();
    }
}

void AdsManager::onStart() {
    // Two copies created in the same frame both pass the check above; the later one goes here.
    if (duplicate_ || (instance && instance.get() != this)) {
        if (!duplicate_) entity()->destroy();
        duplicate_ = true;
        return;
    }
    engineRef().keepAcrossScenes(entity()->root());
    instance = this;
}

void AdsManager::ShowDefaultAd() {
    const double now = time();
    Log::get().info("lastTime_Popup = " + number(lastTime_Popup));
    Log::get().info("Time after popup = " + number(now - lastTime_Popup));
    if (now - lastTime_Popup < cons.TimeToShowAds) return;
    lastTime_Popup = float(now);
    AdService& ads = Services::ads();
    if (ads.isReady())
        ads.show();
    else
        Log::get().info("Ads not ready for default placement");
}

void AdsManager::ShowRewardedAd() {
    AdService& ads = Services::ads();
    const std::string placement = AdService::rewardedPlacement;
    if (!ads.isReady(placement)) {
        Log::get().info("Ads not ready for placement '" + placement + "'");
        return;
    }
    AdService::ShowOptions options;
    options.resultCallback = [self = Ref<AdsManager>(this)](AdResult result) {
        if (self) self->HandleShowResult(result);
    };
    ads.show(placement, std::move(options));
}

void AdsManager::HandleShowResult(AdResult result) {
    switch (result) {
    case AdResult::Finished:
        Log::get().info("The ad was successfully shown.");
        if (auto* revive = Revive_Manager::instance.get())
            revive->ProgressRevive_After_ViewAds();
        else
            Log::get().warn("AdsManager: no revive manager to hand the finished video to");
        break;
    case AdResult::Skipped:
        Log::get().info("The ad was skipped before reaching the end.");
        break;
    case AdResult::Failed:
        Log::get().error("The ad failed to be shown.");
        break;
    }
}

} // namespace tr
