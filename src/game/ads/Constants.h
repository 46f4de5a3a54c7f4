#pragma once
// The ad and store settings. A plain object, not a behaviour: every holder constructs its own.
// The store's host and the game's application identifier come from the remote settings, so that a
// build for another store needs no new code.
#include <string>

namespace tr {

struct Constants {
    Constants();

    /// Minimum game time in seconds between two interstitial requests that pass.
    float TimeToShowAds = 20.f;
    /// Remote setting "storeHost": scheme and host of the store, without a trailing slash.
    std::string StoreHost;
    /// Remote setting "applicationId": the game's identifier in that store.
    std::string ApplicationId;

    static constexpr const char* defaultStoreHost = "https://store.example.com";
    static constexpr const char* defaultApplicationId = "com.trapride.game";
    static constexpr const char* storePagePath = "/store/apps/details?id=";

    /// The game's page in the store: host, page path and query, application identifier.
    std::string StorePageUrl() const;
};

} // namespace tr
