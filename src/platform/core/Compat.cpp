/*
 * Reads a whole text as a double, with std::from_chars where the library has it for floating point
 * and with strtod otherwise.
 */
#include "platform/core/Compat.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace tr {

std::optional<double> parseDouble(std::string_view text) {
    double value = 0;
#if defined(__cpp_lib_to_chars) || (defined(__GLIBCXX__) && __GLIBCXX__ >= 20210427)
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping early counts as failure: in "1.5x" the number ends before the x.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
#else
    // strtod reads more than from_chars does; refuse what from_chars would refuse.
    if (text.empty() || text.front() == '+' || text.front() == ' ' || text.front() == '\t')
        return std::nullopt;
    const std::string_view digits = text.front() == '-' ? text.substr(1) : text;
    if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return std::nullopt;
    // strtod needs a terminating zero, which a string_view doesn't promise.
    const std::string copy(text);
    char* end = nullptr;
    // strtod never clears errno, so an old ERANGE would look like a new one.
    errno = 0;
    value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return std::nullopt;
#endif
    return value;
}

} // namespace tr
