#pragma once

#include <functional>

// Seconds from an arbitrary fixed point on a clock that never goes back. Playback asks
// it through this type so that tests and benchmarks can hand it a clock of their own.
using MonotonicClock = std::function<double()>;

double steady_seconds();
