#pragma once

#include <sys/resource.h>

// The most resident memory the process has held so far, in MiB.
inline double peak_mib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}
