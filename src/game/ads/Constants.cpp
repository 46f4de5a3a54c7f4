#include "game/ads/Constants.h"

#include "platform/services/Services.h"

namespace tr {

Constants::Constants()
    : StoreHost(Services::remote().getString("storeHost", defaultStoreHost)),
      ApplicationId(Services::remote().getString("applicationId", defaultApplicationId)) {
    while (!StoreHost.empty() && StoreHost.back() == '/') StoreHost.pop_back();
}

std::string Constants::StorePageUrl() const { return StoreHost + storePagePath + ApplicationId; }

} // namespace tr
