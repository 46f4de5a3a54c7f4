#pragma once
// Component types that only tests use, added to the loader's registry by the test that needs them
// (the engine's and the game's are registered once, in the test program's main).
#include <set>
#include <stdexcept>
#include <string>

#include "platform/data/Registry.h"

namespace tr::test {

/// Registers T under `name` the first time it is asked for; asking again is fine. A name that the
/// engine or the game already uses is an error, so that a test never runs against the wrong class.
template <class T>
void useTestType(const char* name) {
    static std::set<std::string> ours;
    if (ours.count(name)) return;
    registerType<T>(Registry::get(), name);
    ours.insert(name);
}

} // namespace tr::test
