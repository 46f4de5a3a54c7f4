#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace tr {

// One 8-bit RGBA pixel as read back from a canvas.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend constexpr bool operator==(const Rgba&, const Rgba&) = default;
};

// Straight (not premultiplied) RGBA, each channel 0..1. Scene files and templates carry colours
// as "#rrggbb", "#rrggbbaa" or [r, g, b(, a)], so parsing is forgiving about form but strict about
// content: a malformed colour yields nullopt rather than a silently black shape.
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    static constexpr Color fromBytes(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8,
                                     std::uint8_t a8 = 255) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }

    // Accepts "#rrggbb" and "#rrggbbaa" (the '#' may be omitted), case-insensitive.
    static std::optional<Color> parse(std::string_view text) noexcept;
    // Accepts a hex string as above or an array of three or four numbers in 0..1.
    static std::optional<Color> fromJson(const nlohmann::json& value);

    // "#rrggbbaa", which parse() reads back to the same bytes.
    std::string toHex() const;
    nlohmann::json toJson() const;

    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Rgba toRgba() const { return {toByte(r), toByte(g), toByte(b), toByte(a)}; }
    constexpr bool isOpaque() const { return toByte(a) == 255; }
    constexpr bool isInvisible() const { return toByte(a) == 0; }

    friend constexpr bool operator==(const Color&, const Color&) = default;

    static constexpr std::uint8_t toByte(float v) {
        // Clamped to 0..1 first, so adding a half and truncating rounds correctly (and stays constexpr).
        // NOLINTNEXTLINE(bugprone-incorrect-roundings)
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
};

// Per-channel linear blend; t is not clamped so callers can overshoot deliberately.
constexpr Color lerp(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

namespace colors {
inline constexpr Color black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color transparent{0.0f, 0.0f, 0.0f, 0.0f};
} // namespace colors

} // namespace tr
