#include "game/level/LevelNames.h"

namespace tr::levels {

namespace {
const std::string kWorld = "World", kLevel = "_Level", kTrack = "Bike_Track";

/// Reads the digits at `pos` as a number of 1 or more; false when there are none.
bool readNumber(const std::string& s, std::size_t& pos, int& out) {
    const std::size_t start = pos;
    long value = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && pos - start < 6)
        value = value * 10 + (s[pos++] - '0');
    out = int(value);
    return pos > start && value >= 1;
}
} // namespace

bool parse(const std::string& name, int& world, int& level) {
    std::size_t pos = 0;
    int w = 0, l = 0;
    if (name.rfind(kTrack, 0) == 0) {
        pos = kTrack.size();
        if (!readNumber(name, pos, l) || pos != name.size()) return false;
        world = kBikeWorld;
        level = l;
        return true;
    }
    if (name.rfind(kWorld, 0) != 0) return false;
    pos = kWorld.size();
    // Progress and best times of world 5 are the tracks' own: a scene spelt that way would
    // share them with the track of the same number.
    if (!readNumber(name, pos, w) || w == kBikeWorld || name.compare(pos, kLevel.size(), kLevel) != 0)
        return false;
    pos += kLevel.size();
    if (!readNumber(name, pos, l) || pos != name.size()) return false;
    world = w;
    level = l;
    return true;
}

std::string sceneName(int world, int level) {
    if (world == kBikeWorld) return kTrack + std::to_string(level);
    return kWorld + std::to_string(world) + kLevel + std::to_string(level);
}

std::string progressKey(int world) {
    if (world == kBikeWorld) return "BikeHighestTrack";
    return kWorld + std::to_string(world) + "HighestLevel";
}

std::string bestKey(int world, int level) { return sceneName(world, level) + "_BestMs"; }

std::string caption(int world, int level) {
    return (world == kBikeWorld ? "Track " : "Level ") + std::to_string(level);
}

} // namespace tr::levels
