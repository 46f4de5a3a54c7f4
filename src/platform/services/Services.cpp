#include "platform/services/Services.h"

namespace tr {

Storage& Services::storage() {
    static Storage s;
    return s;
}

RemoteSettings& Services::remote() {
    static RemoteSettings r;
    return r;
}

} // namespace tr
