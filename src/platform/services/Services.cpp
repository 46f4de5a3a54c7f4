/*
 * Each accessor owns one function-local static, built on its first call and shared by all later
 * callers.
 */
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

AdService& Services::ads() {
    static AdService a;
    return a;
}

UrlOpener& Services::urls() {
    static UrlOpener u;
    return u;
}

} // namespace tr
