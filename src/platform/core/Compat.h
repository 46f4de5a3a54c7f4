#pragma once
// The few standard-library features that the browser toolchain's library lacks, behind one name
// each, so that the rest of the code reads as plain C++20.
#include <optional>
#include <string_view>

#if __has_include(<coroutine>)
#include <coroutine>
namespace tr::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
} // namespace tr::coro
#else
#include <experimental/coroutine>
namespace tr::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
} // namespace tr::coro
#endif

namespace tr {

/// The whole text as a decimal number (as std::from_chars reads it: no sign "+", no spaces, no hex);
/// empty when it is not one or lies outside the range of a double.
std::optional<double> parseDouble(std::string_view text);

} // namespace tr
