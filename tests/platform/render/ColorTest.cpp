/*
 * Checks how colours are read from JSON as hex strings or arrays of numbers, written back as hex,
 * and blended. Results are mostly compared as bytes through toRgba(), which hides small
 * differences in the floating-point components.
 */
#include "platform/render/Color.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tr {
namespace {

using nlohmann::json;

TEST(Color, ParsesTheFormsSceneFilesUse) {
    struct Case {
        json input;
        Rgba expected;
    };
    const Case cases[] = {
        {"#ff8000", {255, 128, 0, 255}},
        {"#FF800040", {255, 128, 0, 64}},
        {"0a0b0c", {10, 11, 12, 255}},
        {json::array({1.0, 0.5, 0.0}), {255, 128, 0, 255}},
        {json::array({0, 0, 1, 0.25}), {0, 0, 255, 64}},
    };
    // Array components are scaled by 255 and rounded: 0.5 gives 127.5 and then 128, and 0.25 gives
    // 63.75 and then 64.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.dump());
        const auto color = Color::fromJson(c.input);
        ASSERT_TRUE(color.has_value());
        EXPECT_EQ(color->toRgba(), c.expected);
    }
}

TEST(Color, RejectsMalformedColours) {
    // Covers wrong digit counts, non-hex digits, components above 1, arrays of the wrong length,
    // and text where a number belongs.
    const json bad[] = {"#ff80",
                        "#ff80001",
                        "#gg0000",
                        "",
                        "#",
                        json::array({1, 2, 3}),
                        json::array({0.5, 0.5}),
                        json::array({"1", 0, 0}),
                        json::array({0, 0, 0, 0, 0}),
                        json::object(),
                        5,
                        nullptr};
    for (const json& j : bad) EXPECT_FALSE(Color::fromJson(j).has_value()) << j.dump();
}

TEST(Color, HexRoundTripsAndLerps) {
    const Color c = Color::fromBytes(12, 200, 255, 7);
    EXPECT_EQ(c.toHex(), "#0cc8ff07");
    EXPECT_EQ(Color::fromJson(c.toJson())->toRgba(), c.toRgba());

    // Red rises while blue falls, so the overshoot to 2 tests both limits: red reaches 2 and blue
    // -1.
    const Color a{0, 0.2f, 1, 1}, b{1, 0.4f, 0, 0};
    EXPECT_EQ(lerp(a, b, 0.0f), a);
    EXPECT_EQ(lerp(a, b, 1.0f), b);
    const Color mid = lerp(a, b, 0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.g, 0.3f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);
    // Bytes saturate rather than wrap when a blend overshoots.
    EXPECT_EQ(lerp(a, b, 2.0f).toRgba(), (Rgba{255, 153, 0, 0}));
}

} // namespace
} // namespace tr
