#include "platform/data/Codec.h"

namespace tr {

bool readVec(const Json& j, float* out, int minN, int maxN) {
    if (!j.is_array() || int(j.size()) < minN || int(j.size()) > maxN) return false;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        double v = j[i].get<double>();
        if (!std::isfinite(v)) return false;
        out[i] = float(v);
    }
    return true;
}

} // namespace tr
