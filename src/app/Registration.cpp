/*
 * Runs the engine's and the game's registration and turns a duplicate name into false plus a
 * message, with a form that remembers its first outcome.
 */
#include "app/Registration.h"

#include "game/GameTypes.h"
#include "platform/EngineTypes.h"
#include "platform/data/Registry.h"

namespace tr {

bool registerAllTypes(Registry& r, std::string& error) {
    try {
        registerEngineTypes(r);
        registerGameTypes(r);
    } catch (const DuplicateRegistration& e) {
        error = e.what();
        return false;
    }
    return true;
}

bool registerTypesOnce(std::string& error) {
    // Declared before `ok`, whose one-time initialiser writes into it.
    static std::string firstError;
    static const bool ok = registerAllTypes(Registry::get(), firstError);
    error = firstError;
    return ok;
}

} // namespace tr
