/*
 * Puts the ad manager and the rating button into the registry under their class names.
 */
#include "game/GameTypes.h"

#include "game/ads/AdsManager.h"
#include "game/ads/Rate_Control.h"
#include "platform/data/Registry.h"

namespace tr {

void registerAdsTypes(Registry& r) {
    registerType<AdsManager>(r, "AdsManager");
    registerType<Rate_Control>(r, "Rate_Control");
}

} // namespace tr
