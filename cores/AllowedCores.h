#pragma once

// How many cores this process may run on: those its affinity mask allows (a `taskset`, a
// container's CPU set), not every core of the machine, at least 1. A pool of threads sized
// from it gives a process pinned to one core no thread that could only wait for that core.
unsigned allowedCores();
