#pragma once
// Small text helpers shared by the parsers that report what was wrong with a line or a file.
#include <exception>
#include <string>
#include <string_view>

namespace tr {

/// 's' in single quotes, for messages about a word the user wrote.
inline std::string quoted(std::string_view s) {
    std::string text;
    text.reserve(s.size() + 2);
    text += '\'';
    text += s;
    text += '\'';
    return text;
}

/// nlohmann's messages start with "[json.exception.parse_error.101] parse error at "; this keeps
/// only the place and the reason ("line 3, column 9: syntax error ...").
inline std::string jsonProblem(const std::exception& e) {
    std::string_view what = e.what();
    if (const auto bracket = what.find("] "); bracket != std::string_view::npos)
        what.remove_prefix(bracket + 2);
    constexpr std::string_view prefix = "parse error at ";
    if (what.substr(0, prefix.size()) == prefix) what.remove_prefix(prefix.size());
    return std::string(what);
}

} // namespace tr
