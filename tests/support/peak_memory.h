#pragma once

#include <fstream>
#include <string>

#include <malloc.h>
#include <sys/resource.h>

// Whether a peak measured is the work's own: AddressSanitizer's shadow memory and its quarantine of
// freed blocks would count with it.
#ifdef __SANITIZE_ADDRESS__
inline constexpr bool PEAK_IS_THE_WORKS = false;
#else
inline constexpr bool PEAK_IS_THE_WORKS = true;
#endif

// The most resident memory the process has held so far, in MiB.
inline double peak_mib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// A field of /proc/self/status in KiB, such as "VmRSS:" (resident) or "VmSize:" (address space).
inline long proc_status_kib(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(field.size()));
    return 0;
}

// Peak resident memory from construction on, above what was resident then.
class PeakMemory {
public:
    PeakMemory()
    {
        // Memory freed earlier but still held by the allocator would count as resident now, and
        // hide the growth of a measurement that reuses it.
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        resident_ = status_mib("VmRSS:");
    }
    long growth_mib() const { return status_mib("VmHWM:") - resident_; }

private:
    static long status_mib(const std::string& field) { return proc_status_kib(field) / 1024; }
    long resident_ = 0;
};
