#pragma once
// The JSON library, for the loader's own files (parsing, templates, overrides, saves). Field
// readers take a FieldValue instead and never need this header.
#include <nlohmann/json.hpp>

namespace tr {
using Json = nlohmann::json;
} // namespace tr
