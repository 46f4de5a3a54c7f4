#pragma once
// What a level scene (World<w>_Level<l>, or a motorbike track) needs to be played to its end,
// checked by `trapride --check`: a finish area that can be entered, a container for what is cut
// off the rider (not on a track), a rider, and sibling names that keep every path in the scene pointing at
// one entity.
#include <string>

#include "platform/core/DataError.h"
#include "platform/core/Scene.h"

namespace tr {

/// Adds to `errors` what the scene lacks; a scene that is not a level is left alone.
void checkLevelScene(const Scene& scene, const std::string& file, DataErrors& errors);

} // namespace tr
