#pragma once
// A value from a scene or template file as the field readers see it. The JSON library itself stays
// in the loader's own files: every component type describes its fields in a header or a .cpp of its
// own, and parsing the library there cost as much as compiling the rest of the file.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tr {

class FieldValue {
public:
    // Implicit: the loader hands its parsed values straight to the readers. A FieldValue only
    // points at the value, so it lives no longer than the call it was made for.
    FieldValue(const nlohmann::json& j) : j_(&j) {} // NOLINT(google-explicit-constructor)

    bool is_null() const;
    bool is_boolean() const;
    bool is_number() const;
    bool is_number_integer() const;
    bool is_number_unsigned() const;
    bool is_number_float() const;
    bool is_string() const;
    bool is_array() const;
    bool is_object() const;

    /// Items of a list, keys of an object, 0 for anything else.
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    /// Item i of a list; throws (as the JSON library does) when i is past the end.
    FieldValue operator[](std::size_t i) const;
    FieldValue operator[](int i) const { return (*this)[static_cast<std::size_t>(i)]; }
    bool contains(std::string_view key) const;
    /// The value under key; throws when there is none (ask contains() first).
    FieldValue operator[](std::string_view key) const;
    FieldValue operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    /// Key and value of each member of an object.
    std::vector<std::pair<std::string, FieldValue>> items() const;

    /// bool, int, unsigned, long long, std::int64_t, std::uint64_t, float, double or std::string;
    /// throws when the value is of another kind.
    template <class T>
    T get() const;

    /// The library's own value, for the few readers whose .cpp includes the library anyway.
    const nlohmann::json& json() const { return *j_; }

private:
    const nlohmann::json* j_;
};

} // namespace tr
