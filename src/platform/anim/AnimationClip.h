#pragma once
// Short keyframe clips of an animator state: where entities move, turn, grow, appear and change
// colour over a second or two (a coin spinning, a panel sliding in, a warning light blinking).
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/data/Codec.h"

namespace tr {

enum class AnimProperty { Position, Rotation, Scale, Active, Color };

struct AnimKey {
    float time = 0;
    /// position [x, y, z], rotation [degrees], scale [x, y, z], active [0 or 1], colour [r, g, b, a].
    glm::vec4 value{0.f};
};

struct AnimTrack {
    /// Relative to the animator's entity; "" is that entity.
    std::string path;
    AnimProperty property = AnimProperty::Position;
    /// Position keys written as [x, y] leave z alone.
    bool keepZ = false;
    std::vector<AnimKey> keys; ///< in time order

    /// Linear between keys, held before the first and after the last; active steps.
    glm::vec4 sample(float t) const;
};

struct AnimState {
    std::string name;
    float length = 1.f; ///< seconds, above 0
    bool loop = false;
    std::vector<AnimTrack> tracks;
};

/// Reads the "states" object of an animator: {"name": {"length": 1, "loop": false, "tracks": [...]}}.
/// False with `err` naming the state, the track and the key that is wrong.
bool readAnimStates(const FieldValue& j, std::vector<AnimState>& out, const LoadContext& ctx,
                    std::string& err);

} // namespace tr
