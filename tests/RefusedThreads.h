#pragma once

// The environment of a child process in which the system refuses to start a thread from
// the `start`th start on (EAGAIN, as where a container's process limit is reached); the
// starts before it go through. A test program that links talvo_refused_threads runs
// itself or another program under it.

#include <QProcessEnvironment>

inline QProcessEnvironment threadsRefusedFrom(int start)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TALVO_REFUSED_THREADS_PRELOAD));
    environment.insert(QStringLiteral("TALVO_THREADS_REFUSED_FROM"), QString::number(start));
    return environment;
}
