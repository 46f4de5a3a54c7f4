/*
 * Turns the written form of animator states into tracks of keys, and works out a track's value at
 * a given time. Reading goes down from states to tracks to keys, and on failure each level puts
 * its own place in front of the message from below. The reader refuses keys that go back in time,
 * and sampling depends on that order because it searches the keys by halving.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

#include "platform/render/ColorCodec.h"

namespace tr {

glm::vec4 AnimTrack::sample(float t) const {
    // A track without keys gives zeros. The two tests after this one hold the end values and also
    // ensure that the search below finds a key with another before it.
    if (keys.empty()) return glm::vec4(0.f);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. Where two keys share a time the later one in the list
    // wins: with keys at 0, 1, 1 and 2, t = 1 starts from the second key at 1, which makes a
    // sudden jump possible.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimKey& k) { return v < k.time; });
    const AnimKey& b = *next;
    const AnimKey& a = *(next - 1);
    if (property == AnimProperty::Active || b.time <= a.time) return a.value;
    // With keys at 0 and 2 holding 0 and 10, t = 0.5 gives u = 0.25 and a value of 2.5.
    const float u = (t - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * u;
}

namespace {

// Returns false so that a caller can set the message and give up in one statement. The message is
// taken by value, so it may be built from the old err.
bool fail(std::string& err, std::string message) {
    err = std::move(message);
    return false;
}

bool readProperty(const FieldValue& j, AnimProperty& out, std::string& err) {
    return EnumCodec<AnimProperty>::readNamed(j, out,
                                              {{"position", AnimProperty::Position},
                                               {"rotation", AnimProperty::Rotation},
                                               {"scale", AnimProperty::Scale},
                                               {"active", AnimProperty::Active},
                                               {"color", AnimProperty::Color}},
                                              err);
}

// The property decides which form is accepted, so track.property must be set before the first key
// is read.
bool readValue(const FieldValue& j, AnimTrack& track, glm::vec4& out, const LoadContext& ctx,
               std::string& err) {
    float v[3] = {0, 0, 0};
    switch (track.property) {
    case AnimProperty::Position:
        if (!readVec(j, v, 2, 3)) return fail(err, "expected [x, y] or [x, y, z]");
        // The flag belongs to the track and not to the key: each position key sets it anew, and
        // the last one read decides.
        track.keepZ = j.size() == 2;
        out = {v[0], v[1], v[2], 0};
        return true;
    case AnimProperty::Rotation:
        if (float a = 0; readFloat(j, a))
            out = {a, 0, 0, 0};
        else
            return fail(err, "expected an angle in degrees");
        return true;
    case AnimProperty::Scale:
        // A single number scales all three axes, so 2 becomes 2, 2, 2. Otherwise a list is tried,
        // with z preset to 1: [2, 3] becomes 2, 3, 1.
        if (float s = 0; readFloat(j, s)) {
            out = {s, s, s, 0};
            return true;
        }
        v[2] = 1;
        if (!readVec(j, v, 2, 3)) return fail(err, "expected a number, [x, y] or [x, y, z]");
        out = {v[0], v[1], v[2], 0};
        return true;
    case AnimProperty::Active:
        if (!j.is_boolean()) return fail(err, "expected true or false");
        out = {j.get<bool>() ? 1.f : 0.f, 0, 0, 0};
        return true;
    case AnimProperty::Color: {
        Color c;
        if (!Codec<Color>::read(j, c, ctx, err))
            return fail(err, std::string("expected ") + Codec<Color>::label());
        out = {c.r, c.g, c.b, c.a};
        return true;
    }
    }
    return false;
}

bool readTrack(const FieldValue& j, AnimTrack& track, const LoadContext& ctx, std::string& err) {
    if (!j.is_object()) return fail(err, "expected {path, property, keys}");
    for (auto& [key, v] : j.items()) {
        if (key == "path") {
            if (!v.is_string()) return fail(err, "path: expected a string");
            track.path = v.get<std::string>();
        } else if (key != "property" && key != "keys" && key != "//") {
            return fail(err, "unknown key \"" + key + "\"");
        }
    }
    // The property is looked up after the loop, and the keys after that, so the order in which
    // they are written does not matter.
    if (!j.contains("property")) return fail(err, "needs a \"property\"");
    if (!readProperty(j["property"], track.property, err)) {
        // Makes sure the message names a cause even if the reader failed without giving one.
        if (err.empty()) err = "expected a property name";
        err = "property: " + err;
        return false;
    }
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        return fail(err, "needs \"keys\": [[time, value], ...]");
    const FieldValue& keys = j["keys"];
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string where = "key " + std::to_string(i) + ": ";
        const FieldValue& k = keys[i];
        AnimKey key;
        if (!k.is_array() || k.size() != 2 || !readFloat(k[0], key.time))
            return fail(err, where + "expected [time, value]");
        // Equal times pass; only a step back is refused.
        if (!track.keys.empty() && key.time < track.keys.back().time)
            return fail(err, where + "keys must be in time order");
        if (!readValue(k[1], track, key.value, ctx, err)) return fail(err, where + err);
        track.keys.push_back(key);
    }
    return true;
}

// Anything left out keeps its default: one second long, no loop, no tracks. A "//" entry is
// skipped, which leaves room for remarks.
bool readState(const FieldValue& j, AnimState& state, const LoadContext& ctx, std::string& err) {
    if (!j.is_object()) return fail(err, "expected {length, loop, tracks}");
    for (auto& [key, v] : j.items()) {
        if (key == "length") {
            // Written as "not above 0" so that a NaN length is refused too; a test for "0 or less"
            // would let it through.
            if (!readFloat(v, state.length) || !(state.length > 0))
                return fail(err, "length: expected seconds above 0");
        } else if (key == "loop") {
            if (!v.is_boolean()) return fail(err, "loop: expected true or false");
            state.loop = v.get<bool>();
        } else if (key == "tracks") {
            if (!v.is_array()) return fail(err, "tracks: expected a list");
            for (std::size_t i = 0; i < v.size(); ++i) {
                AnimTrack t;
                if (!readTrack(v[i], t, ctx, err))
                    return fail(err, "track " + std::to_string(i) + ": " + err);
                state.tracks.push_back(std::move(t));
            }
        } else if (key != "//") {
            return fail(err, "unknown key \"" + key + "\"");
        }
    }
    return true;
}

} // namespace

bool readAnimStates(const FieldValue& j, std::vector<AnimState>& out, const LoadContext& ctx,
                    std::string& err) {
    if (!j.is_object()) return fail(err, "expected {\"state\": {length, loop, tracks}, ...}");
    // States are gathered here and moved to out only when all of them have been read, so a failure
    // leaves the caller's list as it was.
    std::vector<AnimState> states;
    for (auto& [name, v] : j.items()) {
        AnimState s;
        s.name = name;
        if (!readState(v, s, ctx, err)) return fail(err, "state \"" + name + "\": " + err);
        states.push_back(std::move(s));
    }
    out = std::move(states);
    return true;
}

} // namespace tr
