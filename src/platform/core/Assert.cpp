/*
 * Counts each failed engine check, then prints its place and aborts, or warns and returns false,
 * depending on the build.
 */
#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/core/Log.h"

namespace tr {

namespace {
unsigned long g_failures = 0;
}

unsigned long verifyFailures() { return g_failures; }

bool verifyFailed(const char* condition, const char* file, int line) {
    ++g_failures;
    std::string where = std::string(file) + ":" + std::to_string(line);
#if !defined(NDEBUG) || defined(TRAPRIDE_CHECKED)
    std::fprintf(stderr, "trapride: engine check failed at %s: %s\n", where.c_str(), condition);
    std::abort();
#else
    static std::set<std::string> seen;
    // insert() reports true only for a new place, so a check failing every frame warns once while
    // the count rises.
    if (seen.insert(where).second) Log::get().warn("engine check failed at " + where + ": " + condition);
    return false;
#endif
}

} // namespace tr
