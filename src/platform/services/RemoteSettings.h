#pragma once
// Settings the game would fetch from a server (store host, application identifier, ad pacing...).
// We simulate them with a local JSON object of key -> bool, integer, number or string, read once at
// start-up. Every accessor takes the value to use when the setting is absent or of another type, so
// the game behaves the same with no file at all.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace tr {

class RemoteSettings {
public:
    using Value = std::variant<bool, std::int64_t, double, std::string>;

    /// Replaces the settings with those of `file`. A missing file means no settings and no warning.
    /// A file that is not a JSON object gives one warning in the game log naming the file, line and
    /// column, and no settings; a value that is not a bool, number or string is skipped with a
    /// warning naming its key. Returns false when anything was warned about.
    bool load(const std::filesystem::path& file);
    /// Same, from text already in memory; `fileName` is used in warnings.
    bool parse(std::string_view text, const std::string& fileName);

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    std::size_t size() const { return values_.size(); }

    bool getBool(const std::string& key, bool defaultValue) const;
    /// Integers only, and only if they fit; 2.5 or "3" give the default.
    int getInt(const std::string& key, int defaultValue) const;
    /// Integers are accepted too.
    float getFloat(const std::string& key, float defaultValue) const;
    std::string getString(const std::string& key, const std::string& defaultValue) const;

private:
    std::map<std::string, Value> values_;
};

} // namespace tr
