/*
 * Registers the one audio component under its own class name.
 */
#include "game/GameTypes.h"

#include "game/audio/SoundManager.h"
#include "platform/data/Registry.h"

namespace tr {

void registerAudioTypes(Registry& r) { registerType<SoundManager>(r, "SoundManager"); }

} // namespace tr
