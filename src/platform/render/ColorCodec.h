#pragma once
// Colours in scene files: "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] with channels in 0..1.
#include "platform/data/Codec.h"
#include "platform/render/Color.h"

namespace tr {

template <>
struct Codec<Color> {
    static const char* label() { return "a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] in 0..1)"; }
    static bool read(const FieldValue& j, Color& out, const LoadContext&, std::string&) {
        auto c = Color::fromJson(j.json());
        if (!c) return false;
        out = *c;
        return true;
    }
};

/// Channel-wise product: how a tint (a button's pressed colour) darkens a colour.
constexpr Color multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace tr
