#pragma once

#include "platform/audio/ClipRecipe.h"

#include <string>
#include <string_view>

namespace tr {

// Turns recipe JSON into a ClipRecipe, strictly: an unknown field, a value of the wrong type or
// out of range, or a missing one is an error naming the file and the JSON pointer to it. A typo
// in a recipe should fail loudly at start-up, not quietly change a sound.
class RecipeParser {
public:
    // fileName labels errors; clipName becomes the recipe's name.
    static SynthResult<ClipRecipe> parse(std::string_view text, const std::string& fileName,
                                         const std::string& clipName);

    // "C4", "F#3", "Bb2" to hertz (A4 = 440); nothing for anything else.
    static std::optional<double> noteFrequency(std::string_view name);
};

} // namespace tr
