#pragma once
#include <string>
#include <vector>

namespace tr {

/// A problem in a scene or template file, with the file and the place in it.
struct DataError {
    std::string file;    ///< relative to the assets directory: "scenes/Level1.json"
    std::string place;   ///< entity path and field: "SegwayGuy/Body/Head, field ID"
    std::string message; ///< what is wrong
    std::string text() const { return file + ": " + (place.empty() ? "" : place + ": ") + message; }
};

using DataErrors = std::vector<DataError>;

} // namespace tr
