/*
 * Forwards each question to the JSON value behind j_, which keeps the library's full header out of
 * FieldValue.h. Lookups and items() wrap the address of a value inside the parent document, not a
 * copy, so their results hold only while that document stays alive and unchanged.
 */
#include "platform/data/FieldValue.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace tr {

bool FieldValue::is_null() const { return j_->is_null(); }
bool FieldValue::is_boolean() const { return j_->is_boolean(); }
bool FieldValue::is_number() const { return j_->is_number(); }
// Also true for unsigned numbers: a parsed 5 passes this test and the next, -5 only this one.
bool FieldValue::is_number_integer() const { return j_->is_number_integer(); }
bool FieldValue::is_number_unsigned() const { return j_->is_number_unsigned(); }
bool FieldValue::is_number_float() const { return j_->is_number_float(); }
bool FieldValue::is_string() const { return j_->is_string(); }
bool FieldValue::is_array() const { return j_->is_array(); }
bool FieldValue::is_object() const { return j_->is_object(); }

// The library reports size 1 for a string or number, so the kind is tested first.
std::size_t FieldValue::size() const { return j_->is_array() || j_->is_object() ? j_->size() : 0; }

FieldValue FieldValue::operator[](std::size_t i) const { return FieldValue(j_->at(i)); }

bool FieldValue::contains(std::string_view key) const { return j_->is_object() && j_->contains(key); }

FieldValue FieldValue::operator[](std::string_view key) const { return FieldValue(j_->at(std::string(key))); }

std::vector<std::pair<std::string, FieldValue>> FieldValue::items() const {
    std::vector<std::pair<std::string, FieldValue>> out;
    if (!j_->is_object()) return out;
    out.reserve(j_->size());
    for (const auto& [k, v] : j_->items()) out.emplace_back(k, FieldValue(v));
    return out;
}

template <class T>
T FieldValue::get() const {
    // Number kinds convert into each other without an error: 2.7 read as int gives 2.
    return j_->get<T>();
}

// The template's body is visible only here, so a type missing from this list compiles in a reader
// but fails to link.
template bool FieldValue::get<bool>() const;
template int FieldValue::get<int>() const;
template unsigned FieldValue::get<unsigned>() const;
template long FieldValue::get<long>() const;
template long long FieldValue::get<long long>() const;
template unsigned long FieldValue::get<unsigned long>() const;
template unsigned long long FieldValue::get<unsigned long long>() const;
template float FieldValue::get<float>() const;
template double FieldValue::get<double>() const;
template std::string FieldValue::get<std::string>() const;

} // namespace tr
