/*
 * Records and traces each requested address before trying it, then passes it to SDL only when
 * windowed, turning a failure into a warning.
 */
#include "platform/services/UrlOpener.h"

#include <SDL_error.h>
#include <SDL_misc.h>

#include "platform/core/Log.h"

namespace tr {

bool UrlOpener::open(const std::string& url) {
    opened_.push_back(url);
    Log::get().trace("open-url " + url);
    if (!windowed_) return true;
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::get().warn("could not open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace tr
