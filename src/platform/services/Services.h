#pragma once
// The process-wide services that behaviours reach: stored integers and remote settings.
#include "platform/services/RemoteSettings.h"
#include "platform/services/Storage.h"

namespace tr {

struct Services {
    static Storage& storage();
    static RemoteSettings& remote();
};

} // namespace tr
