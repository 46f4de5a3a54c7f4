#pragma once
// Fills the registry the loader reads: the engine's own types, then the game's.
#include <string>

namespace tr {

class Registry;

/// Registers every engine and game type into `r`. False, with a message naming the type in
/// `error`, when a name is given twice (a programming mistake that must stop the game at start).
bool registerAllTypes(Registry& r, std::string& error);

/// registerAllTypes on the loader's registry, once per process; later calls repeat the first result.
bool registerTypesOnce(std::string& error);

} // namespace tr
