#pragma once

// Checks of what must hold where the log format's code stands, such as the states of the
// scan of a log's records. They are compiled into debug builds and into builds made with
// TALVO_CHECK_INVARIANTS (the sanitizer build folder, where the whole suite runs), so that
// a change that breaks one stops the test that reaches it at once, naming the check. The
// shipped programs are built without them: each check sits behind `checked`, a constant
// false there, and costs nothing.

namespace Invariants {

#if !defined(NDEBUG) || defined(TALVO_CHECK_INVARIANTS)
constexpr bool checked = true;
#else
constexpr bool checked = false;
#endif

// Stops the program: `what` does not hold `where`.
[[noreturn]] void broken(const char* where, const char* what);

// Stops the program when `holds` is false.
inline void check(bool holds, const char* where, const char* what)
{
    if (!holds)
        broken(where, what);
}

} // namespace Invariants
