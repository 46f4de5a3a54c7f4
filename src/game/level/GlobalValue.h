#pragma once
// Values that carry the chosen world and level from the level select into the level scene, and the
// blood setting. They live for the whole run and survive scene changes.

namespace tr {

struct GlobalValue {
    static inline int levelPlaying = 1;
    static inline int worldPlaying = 1;
    static inline bool isBlood = true;
    /// Blood was chosen on the command line: the stored setting does not overrule it.
    static inline bool bloodFromCommandLine = false;
};

} // namespace tr
