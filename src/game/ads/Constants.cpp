#include "game/ads/Constants.h"

#include <cctype>

#include "platform/core/Log.h"
#include "platform/services/Services.h"

namespace tr {

namespace {

bool isAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// "https://" and a host name (letters, digits, dots and dashes, with an optional port). Anything
// else (another scheme, a path, a user name, a control character) would let the settings file
// decide what the system's address opener runs, or forge lines of the game's output.
bool isStoreHost(const std::string& s) {
    constexpr std::string_view scheme = "https://";
    if (s.compare(0, scheme.size(), scheme) != 0) return false;
    const std::string host = s.substr(scheme.size());
    const std::size_t colon = host.find(':');
    const std::string name = host.substr(0, colon);
    if (name.empty() || name.size() > 253 || name.front() == '.' || name.front() == '-' ||
        name.back() == '.' || name.back() == '-')
        return false;
    for (char c : name)
        if (!isAlnum(c) && c != '-' && c != '.') return false;
    if (colon == std::string::npos) return true;
    const std::string port = host.substr(colon + 1);
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// A store's application identifier: "com.trapride.game".
bool isApplicationId(const std::string& s) {
    if (s.empty() || s.size() > 150) return false;
    for (char c : s)
        if (!isAlnum(c) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

std::string checked(const char* key, const char* builtIn, bool (*valid)(const std::string&)) {
    std::string value = Services::remote().getString(key, builtIn);
    if (std::string(key) == "storeHost")
        while (!value.empty() && value.back() == '/') value.pop_back();
    if (valid(value)) return value;
    Log::get().warn(std::string("remote settings: \"") + key + "\" is not a valid " +
                    (valid == isStoreHost ? "https:// store host" : "application identifier") +
                    "; using the built-in " + builtIn);
    return builtIn;
}

} // namespace

Constants::Constants()
    : StoreHost(checked("storeHost", defaultStoreHost, isStoreHost)),
      ApplicationId(checked("applicationId", defaultApplicationId, isApplicationId)) {}

std::string Constants::StorePageUrl() const { return StoreHost + storePagePath + ApplicationId; }

} // namespace tr
