#include "platform/core/JsonText.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/core/Text.h"

// rapidjson reads text about twice as fast as nlohmann; where it is installed, it reads the files
// and nlohmann only holds the values (and explains what is wrong with a file that does not read).
#if __has_include(<rapidjson/reader.h>)
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#define TRAPRIDE_FAST_JSON 1
#endif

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
std::string scan(std::string_view text, int maxDepth, std::string* compact) {
    if (compact) compact->reserve(text.size());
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
            if (compact) compact->append(text.substr(run, i - run));
            while (i < n && jsonSpace(text[i])) ++i;
            run = i;
            if (compact && i < n && !compact->empty() && wordChar(compact->back()) && wordChar(text[i]))
                *compact += ' ';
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
    if (compact) compact->append(text.substr(run));
    return {};
}

#ifdef TRAPRIDE_FAST_JSON
// Builds nlohmann's values from rapidjson's reading, the same values nlohmann makes itself:
// numbers without a sign are unsigned, negative ones signed, the rest doubles (read to the last
// digit), and of a key given twice the last one stays.
// Nesting deeper than the limit stops the reading at once (rapidjson reads arrays and objects by
// recursion): the text is then looked at again to say where.
class ValueBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ValueBuilder> {
public:
    ValueBuilder(nlohmann::json& root, int maxDepth)
        : root_(root), maxDepth_(std::size_t(std::max(maxDepth, 0))) {}

    bool Null() { return put(nullptr); }
    bool Bool(bool b) { return put(b); }
    bool Int(int i) { return put(std::int64_t(i)); }
    bool Uint(unsigned u) { return put(std::uint64_t(u)); }
    bool Int64(std::int64_t i) { return put(i); }
    bool Uint64(std::uint64_t u) { return put(u); }
    bool Double(double d) { return put(d); }
    bool String(const char* s, rapidjson::SizeType n, bool) { return put(std::string(s, n)); }
    bool Key(const char* s, rapidjson::SizeType n, bool) {
        key_.assign(s, n);
        return true;
    }
    bool StartObject() { return open(nlohmann::json::object()); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool StartArray() { return open(nlohmann::json::array()); }
    bool EndArray(rapidjson::SizeType) { return close(); }

private:
    template <class V>
    bool put(V&& value) {
        place(nlohmann::json(std::forward<V>(value)));
        return true;
    }
    nlohmann::json& place(nlohmann::json&& value) {
        if (open_.empty()) return root_ = std::move(value);
        nlohmann::json& in = *open_.back();
        if (in.is_array()) {
            auto& items = in.get_ref<nlohmann::json::array_t&>();
            items.push_back(std::move(value));
            return items.back();
        }
        return in.get_ref<nlohmann::json::object_t&>()[key_] = std::move(value);
    }
    bool open(nlohmann::json&& container) {
        if (open_.size() >= maxDepth_) return false;
        open_.push_back(&place(std::move(container)));
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    nlohmann::json& root_;
    std::size_t maxDepth_;
    std::vector<nlohmann::json*> open_; // the arrays and objects being filled, innermost last
    std::string key_;
};

bool parseFast(std::string_view text, nlohmann::json& out, int maxDepth) {
    nlohmann::json value;
    ValueBuilder builder(value, maxDepth);
    rapidjson::Reader reader;
    rapidjson::MemoryStream in(text.data(), text.size());
    constexpr unsigned flags = rapidjson::kParseFullPrecisionFlag | rapidjson::kParseValidateEncodingFlag;
    if (reader.Parse<flags>(in, builder).IsError()) return false;
    out = std::move(value);
    return true;
}
#endif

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
#ifdef TRAPRIDE_FAST_JSON
    // rapidjson lets a lone low surrogate ("\uDC00") through, which nlohmann refuses: text with
    // escaped characters, rare in our files, is left to nlohmann. rapidjson refuses a number
    // beyond a double's range and stops at the depth limit, so what it reads needs no scan.
    if (text.find("\\u") == std::string_view::npos && parseFast(text, out, maxDepth)) return {};
    if (std::string problem = scan(text, maxDepth, nullptr); !problem.empty()) return problem;
#else
    if (std::string problem = scan(text, maxDepth, &compact); !problem.empty()) return problem;
#endif
    std::string problem;
    if (!compact.empty() && parse(compact, out, problem)) return {};
    // nlohmann reads the file's own text when the quick reading failed or the compact copy does
    // not parse: it names the line and column of the fault, or reads what the other refused (a
    // byte order mark, say).
    problem.clear();
    parse(text, out, problem);
    return problem;
}

} // namespace tr
