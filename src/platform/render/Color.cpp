/*
 * Converts colours between text, JSON and Color. Both readers stop at the first bad digit, length
 * or component and return nullopt, so no half-read colour gets out.
 */
#include "platform/render/Color.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace tr {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Doubles as the error mark: parse tests both digits for it before combining them.
    return -1;
}

} // namespace

std::optional<Color> Color::parse(std::string_view text) noexcept {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha starts at 255, so six digits give an opaque colour: "ff8000" sets 255, 128, 0 and
    // leaves the last byte alone.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = hexDigit(text[i]);
        const int lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return fromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::optional<Color> Color::fromJson(const nlohmann::json& value) {
    if (value.is_string()) return parse(value.get_ref<const std::string&>());
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) return std::nullopt;
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return std::nullopt;
        // The range test below is written negated so that NaN, which fails both comparisons, is
        // rejected too.
        const double v = value[i].get<double>();
        // Out-of-range components are almost always a scene written in 0..255 by mistake.
        if (!(v >= 0.0 && v <= 1.0)) return std::nullopt;
        channels[i] = static_cast<float>(v);
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::toHex() const {
    const Rgba p = toRgba();
    // Room for '#', eight digits and the terminating zero.
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", p.r, p.g, p.b, p.a);
    return buf;
}

nlohmann::json Color::toJson() const { return toHex(); }

} // namespace tr
