/*
 * Range-checked number readers for JSON values, shared by the field codecs. Each returns false for
 * a value it cannot take and leaves the wording of the error to its caller.
 */
#include "platform/data/Codec.h"

#include <cstdint>
#include <limits>

namespace tr {

bool readWhole(const FieldValue& j, long long lo, long long hi, long long& out) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        // The test against the largest long long comes first, since casting a bigger value, such
        // as 2^63, would turn it negative and make the range tests meaningless.
        if (v > static_cast<std::uint64_t>(std::numeric_limits<long long>::max()) ||
            static_cast<long long>(v) > hi || static_cast<long long>(v) < lo)
            return false;
        out = static_cast<long long>(v);
        return true;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v < lo || v > hi) return false;
        out = v;
        return true;
    }
    if (j.is_number_float()) {
        const double v = j.get<double>();
        // Compare as doubles before any cast: only a value inside the range may become an integer.
        // hi + 1.0 is exact where hi is not (2^63 - 1 rounds up to 2^63).
        if (!std::isfinite(v) || v != std::floor(v) || !(v >= double(lo) && v < double(hi) + 1.0))
            return false;
        out = static_cast<long long>(v);
        return out >= lo && out <= hi;
    }
    return false;
}

bool readFloat(const FieldValue& j, float& out) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max())) return false;
    out = float(v);
    return true;
}

// `out` needs room for maxN floats. Slots past the list's length keep the caller's defaults, and a
// bad item leaves those before it already written.
bool readVec(const FieldValue& j, float* out, int minN, int maxN) {
    if (!j.is_array() || int(j.size()) < minN || int(j.size()) > maxN) return false;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        if (!readFloat(j[i], out[i])) return false;
    }
    return true;
}

} // namespace tr
