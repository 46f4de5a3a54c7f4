#include "platform/core/JsonText.h"

#include <array>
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

// What the scan must look at a byte for; most bytes of a file are plain or spaces.
enum Kind : unsigned char { Plain, Space, Quote, Number, Open, Close };

constexpr std::array<Kind, 256> kinds = [] {
    std::array<Kind, 256> k{};
    for (unsigned char c : {' ', '\n', '\r', '\t'}) k[c] = Space;
    for (unsigned char c = '0'; c <= '9'; ++c) k[c] = Number;
    k[static_cast<unsigned char>('-')] = Number;
    k[static_cast<unsigned char>('"')] = Quote;
    k[static_cast<unsigned char>('[')] = k[static_cast<unsigned char>('{')] = Open;
    k[static_cast<unsigned char>(']')] = k[static_cast<unsigned char>('}')] = Close;
    return k;
}();

Kind kindOf(char c) { return kinds[static_cast<unsigned char>(c)]; }

bool jsonSpace(char c) { return kindOf(c) == Space; }

// Just past the quote that closes the string opened at `open` (or the end of the text): a quote
// closes it unless an odd run of backslashes stands before it.
std::size_t stringEnd(std::string_view text, std::size_t open) {
    for (std::size_t from = open + 1;;) {
        const std::size_t quote = text.find('"', from);
        if (quote == std::string_view::npos) return text.size();
        std::size_t slashes = 0;
        while (quote - slashes > open + 1 && text[quote - slashes - 1] == '\\') ++slashes;
        if (slashes % 2 == 0) return quote + 1;
        from = quote + 1;
    }
}

// A character of a bare word: a number, true, false, null, or a mistake the parser must still see.
bool wordChar(char c) {
    return c != '"' && c != '[' && c != ']' && c != '{' && c != '}' && c != ':' && c != ',' && !jsonSpace(c);
}

// A light scan ahead of the real parser: it only follows strings, brackets and numbers, which is
// enough to find the two things nlohmann lets through or reports without a place. On the way it
// copies the text without the spaces between tokens (a template is half indentation, and the
// parser's reading of every space costs more than this copy). Two bare words keep one space
// between them, so that "[1 2]" stays the mistake it is.
std::string scan(std::string_view text, int maxDepth, std::string& compact) {
    compact.clear();
    compact.reserve(text.size());
    int depth = 0;
    const std::size_t n = text.size();
    std::size_t run = 0; // where the text not copied yet starts: copied a stretch at a time
    for (std::size_t i = 0; i < n;) {
        const char c = text[i];
        switch (kindOf(c)) {
        case Plain:
            ++i;
            break;
        case Space:
            compact.append(text.substr(run, i - run));
            while (i < n && jsonSpace(text[i])) ++i;
            run = i;
            if (i < n && !compact.empty() && wordChar(compact.back()) && wordChar(text[i])) compact += ' ';
            break;
        case Quote:
            i = stringEnd(text, i);
            break;
        case Number: {
            std::size_t end = i;
            bool exponent = false;
            for (; end < n && numberChar(text[end]); ++end)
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
            i = end;
            break;
        }
        case Open:
            if (++depth > maxDepth)
                return textPlace(text, i) + ": nested more than " + std::to_string(maxDepth) + " levels deep";
            ++i;
            break;
        case Close:
            --depth;
            ++i;
            break;
        }
    }
    compact.append(text.substr(run));
    return {};
}

bool parse(std::string_view text, nlohmann::json& out, std::string& problem) {
    try {
        out = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        problem = jsonProblem(e);
        return false;
    }
    return true;
}

} // namespace

std::string parseJsonText(std::string_view text, nlohmann::json& out, int maxDepth) {
    std::string compact;
    if (std::string problem = scan(text, maxDepth, compact); !problem.empty()) return problem;
    std::string problem;
    if (parse(compact, out, problem)) return {};
    // The compact copy's places are not the file's: the file itself names the line and column.
    problem.clear();
    parse(text, out, problem);
    return problem;
}

} // namespace tr
