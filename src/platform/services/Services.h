#pragma once
// The process-wide services that behaviours reach: stored integers, remote settings, the ad
// network and the system's browser.
#include "platform/services/AdService.h"
#include "platform/services/RemoteSettings.h"
#include "platform/services/Storage.h"
#include "platform/services/UrlOpener.h"

namespace tr {

struct Services {
    static Storage& storage();
    static RemoteSettings& remote();
    static AdService& ads();
    static UrlOpener& urls();
};

} // namespace tr
