/*
 * Reports a broken invariant through qFatal, which aborts the program.
 */
#include "Invariants.h"

#include <QtGlobal>

namespace Invariants {

void broken(const char* where, const char* what)
{
    qFatal("Invariant broken %s: %s", where, what);
}

} // namespace Invariants
