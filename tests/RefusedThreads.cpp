// Preloaded into a child process that a test starts: from the Nth start of a thread on
// (N from TALVO_THREADS_REFUSED_FROM, counted over the whole process), the system refuses
// every further one as it does where a container's process limit is reached. The starts
// before it go through.

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include <dlfcn.h>
#include <pthread.h>

namespace {
std::atomic<long> s_starts{0};

long refusedFrom()
{
    static const long from = [] {
        const char* value = std::getenv("TALVO_THREADS_REFUSED_FROM");
        return value != nullptr ? std::atol(value) : 0L;
    }();
    return from;
}
} // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*run)(void*), void* argument)
{
    if (refusedFrom() > 0 && ++s_starts >= refusedFrom())
        return EAGAIN;
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    return next(thread, attributes, run, argument);
}
