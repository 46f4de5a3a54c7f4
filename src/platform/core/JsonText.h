#pragma once
// Parsing the JSON text of a file. Every problem comes back as text with its place ("line 3,
// column 9: ..."), never as an exception, and the values that the parser would accept but the game
// cannot live with are refused here: numbers beyond a double (nlohmann throws on them) and nesting
// so deep that copying or printing the value would run out of stack.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace tr {

/// Deeper than any file the game ships by far; shallow enough for every recursive walk of a value.
inline constexpr int kMaxJsonDepth = 200;

/// Parses `text` into `out`. Returns an empty string on success, otherwise what is wrong and where.
std::string parseJsonText(std::string_view text, nlohmann::json& out, int maxDepth = kMaxJsonDepth);

/// "line L, column C" of the byte at `offset` in `text` (both 1-based).
std::string textPlace(std::string_view text, std::size_t offset);

} // namespace tr
