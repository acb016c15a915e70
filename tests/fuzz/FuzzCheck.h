#pragma once

// A property check that stops a fuzz run with a message; the fuzzer then keeps the input
// that broke it. Plain C, so that a target of code linked with Qt Core alone can use it.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "property broken at %s:%d: %s\n", __FILE__, __LINE__,       \
                         #condition);                                                          \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)
