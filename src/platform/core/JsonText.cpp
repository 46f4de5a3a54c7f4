#include "platform/core/JsonText.h"

#include <cmath>
#include <cstdlib>

#include "platform/core/Text.h"

namespace tr {

std::string textPlace(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

namespace {

bool numberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// A light scan ahead of the real parser: it only follows strings, brackets and numbers, which is
// enough to find the two things nlohmann lets through or reports without a place.
std::string scan(std::string_view text, int maxDepth) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return textPlace(text, i) + ": nested more than " + std::to_string(maxDepth) + " levels deep";
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i;
            bool exponent = false;
            for (; end < text.size() && numberChar(text[end]); ++end)
                exponent = exponent || text[end] == 'e' || text[end] == 'E';
            // Without an exponent a number needs over 300 digits to leave a double's range, so
            // the thousands of plain numbers in a level are not converted twice.
            if (exponent || end - i > 300) {
                const std::string token(text.substr(i, end - i));
                char* stop = nullptr;
                const double v = std::strtod(token.c_str(), &stop);
                if (stop != token.c_str() && !std::isfinite(v))
                    return textPlace(text, i) + ": the number " + token + " is too large";
            }
            i = end - 1;
        }
    }
    return {};
}

} // namespace

std::string parseJsonText(std::string_view text, nlohmann::json& out, int maxDepth) {
    if (std::string problem = scan(text, maxDepth); !problem.empty()) return problem;
    try {
        out = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        return jsonProblem(e);
    }
    return {};
}

} // namespace tr
