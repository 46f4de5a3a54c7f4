#pragma once
// Readers for the numbers of physics components in scene files: finite, and within their range.
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/data/Codec.h"

namespace tr {

/// A number as a person would write it ("0.5", not "0.500000").
inline std::string shortNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

/// Reads a finite number >= min (> min when `strict`) and <= max into `out`; false with a message.
inline bool readNumber(const FieldValue& j, float& out, float min, bool strict, std::string& err,
                       float max = INFINITY) {
    float v = 0;
    if (!readFloat(j, v)) return false;
    if (strict ? !(v > min) : !(v >= min)) {
        err = "must be " + std::string(strict ? "above " : "at least ") + shortNumber(min);
        return false;
    }
    if (v > max) {
        err = "must be at most " + shortNumber(max);
        return false;
    }
    out = v;
    return true;
}

/// A number that may be "infinity" (a break force that never breaks).
inline bool readLimit(const FieldValue& j, float& out, std::string& err) {
    if (j.is_string() && j.get<std::string>() == "infinity") {
        out = INFINITY;
        return true;
    }
    return readNumber(j, out, 0.f, true, err);
}

} // namespace tr
