#pragma once
// The one gateway to the ad network, alive for the whole run: interstitials at the end of a level
// and when the menu opens (never closer together than the settings allow), and the rewarded video
// whose end earns the player a revive.
#include "game/ads/Constants.h"
#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"
#include "platform/services/AdService.h"

namespace tr {

class AdsManager : public Behaviour {
    TR_COMPONENT_TYPE(AdsManager)
public:
    static void describe(TypeBuilder<AdsManager>& t);
    static inline Ref<AdsManager> instance;

    Constants cons;
    /// Game time at which the last interstitial request passed the interval.
    float lastTime_Popup = 0.f;

    void onCreated() override;
    void onStart() override;

    /// Asks for an interstitial; refused while the interval since the last passing request runs.
    void ShowDefaultAd();
    /// Shows the rewarded video, whose result comes back through HandleShowResult.
    void ShowRewardedAd();
    void HandleShowResult(AdResult result);

private:
    bool duplicate_ = false;
};

} // namespace tr
