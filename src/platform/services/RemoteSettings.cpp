/*
 * Turns a JSON object into a map of typed values and answers typed lookups from it. Loading reads
 * the whole file and hands its text to the parser, which replaces the map and keeps the JSON type
 * of each value. The getters only read that map and check the stored type on each call, so a
 * mismatch shows up as the caller's default, without a warning.
 */
#include "platform/services/RemoteSettings.h"
#include "platform/core/DataError.h"
#include "platform/core/FileRead.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace tr {

namespace {

// The game plays on with its own values, so a bad file is a warning rather than a stop.
void warnAbout(const DataError& problem) { Log::get().warn("remote settings: " + problem.text()); }

} // namespace

bool RemoteSettings::load(const std::filesystem::path& file) {
    // Cleared here as well as in parse(), because the early returns below never reach parse() and
    // settings from an earlier load must not survive them.
    values_.clear();
    std::string text;
    const FileReadResult r = readWholeFile(file, kMaxSmallFileBytes, text);
    if (r.status == FileReadStatus::Missing) return true;
    if (!r.ok()) {
        warnAbout(DataError{file.string(), {}, r.problem + "; using defaults"});
        return false;
    }
    return parse(text, file.string());
}

bool RemoteSettings::parse(std::string_view text, const std::string& fileName) {
    values_.clear();

    nlohmann::json doc;
    if (const std::string problem = parseJsonText(text, doc); !problem.empty()) {
        warnAbout(DataError{fileName, {}, problem + "; using defaults"});
        return false;
    }
    if (!doc.is_object()) {
        warnAbout(DataError{fileName, {}, "the top level is not an object; using defaults"});
        return false;
    }

    bool clean = true;
    for (const auto& [key, value] : doc.items()) {
        // An integer too large for int64 is kept as a double, like any other number.
        const bool fitsInt64 = !(value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX);
        // The order matters: is_number_integer() is also true for unsigned values, and is_number()
        // for every number. So 3 is stored as int64 and 3.0 as double, while 9223372036854775808,
        // one above INT64_MAX, falls through to double.
        if (value.is_boolean())
            values_[key] = value.get<bool>();
        else if (value.is_number_integer() && fitsInt64)
            values_[key] = value.get<std::int64_t>();
        else if (value.is_number())
            values_[key] = value.get<double>();
        else if (value.is_string())
            values_[key] = value.get<std::string>();
        else {
            warnAbout(DataError{fileName, "key \"" + key + "\"",
                                std::string(value.type_name()) +
                                    " is not a setting (use a bool, number or string); ignored"});
            // One bad entry does not discard the rest: {"a": 1, "b": null} keeps a, warns about b
            // and returns false.
            clean = false;
        }
    }
    return clean;
}

bool RemoteSettings::getBool(const std::string& key, bool defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<bool>(&it->second);
    return v ? *v : defaultValue;
}

// The range is checked before narrowing, so 3000000000 gives the default rather than a wrapped
// number. A value written as 3.0 is held as a double and gives the default too.
int RemoteSettings::getInt(const std::string& key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<std::int64_t>(&it->second);
    return v && *v >= INT_MIN && *v <= INT_MAX ? static_cast<int>(*v) : defaultValue;
}

float RemoteSettings::getFloat(const std::string& key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    double value = 0;
    if (const auto* d = std::get_if<double>(&it->second))
        value = *d;
    else if (const auto* i = std::get_if<std::int64_t>(&it->second))
        value = static_cast<double>(*i);
    else
        return defaultValue;
    // A double beyond float's range has no float value (the cast would be undefined).
    return std::fabs(value) <= std::numeric_limits<float>::max() ? static_cast<float>(value) : defaultValue;
}

std::string RemoteSettings::getString(const std::string& key, const std::string& defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

} // namespace tr
