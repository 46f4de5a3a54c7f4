#pragma once
// Checks of the engine's own invariants: a failure is a programming mistake, never bad data (bad
// data gets an error naming the file and place). Debug and sanitizer builds stop at the mistake
// with its place; release builds log it once per place and carry on safely:
//
//   if (!TR_VERIFY(body != nullptr)) return;
//
// TR_VERIFY is true when the condition holds, so the safe way out stays written beside the check.

namespace tr {

/// Reports a failed check. Stops the program in checked builds; returns false otherwise.
bool verifyFailed(const char* condition, const char* file, int line);
/// How many checks have failed in this process, every time counted (the log has each place once).
unsigned long verifyFailures();

} // namespace tr

#define TR_VERIFY(condition)                                                                                 \
    (static_cast<bool>(condition) || ::tr::verifyFailed(#condition, __FILE__, __LINE__))
