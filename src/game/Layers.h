#pragma once
// The physics layers the game gives meaning to. Scene and template files write the same numbers
// ("layer": 8); code names them here.
namespace tr::layer {

inline constexpr int Default = 0;
/// Every body part and the vehicle of the rider; parts of one rider never collide with each other.
inline constexpr int RiderParts = 8;
/// What counts as ground for the riders' ground probes.
inline constexpr int Ground = 9;
/// The second rider of a pair, and blood drops: they never collide with each other either.
inline constexpr int SecondRider = 10;
/// The marker the player drags to choose where to revive; it passes through the riders.
inline constexpr int ReviveMarker = 11;
/// Trigger areas that care only for the rider's parts (thin air, the claw's grip): they meet
/// layer 8 and nothing else, so the planks, ground, drops and debris they pass cost the physics nothing.
inline constexpr int RiderZones = 12;

} // namespace tr::layer
