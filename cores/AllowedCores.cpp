#include "AllowedCores.h"

#include <sched.h>
#include <thread>

unsigned allowedCores()
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return unsigned(CPU_COUNT(&allowed));
    // A machine of more cores than the mask holds: every core it has.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? cores : 1;
}
