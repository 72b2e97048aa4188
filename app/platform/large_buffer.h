#pragma once

// Kept free of Qt.

#include <cstddef>
#include <cstdint>
#include <memory>

struct LargeBufferRelease {
    void operator()(std::uint8_t* bytes) const noexcept;
};

// A buffer of tens of megabytes, such as a whole decoded page.
using LargeBuffer = std::unique_ptr<std::uint8_t[], LargeBufferRelease>;

// Left uninitialised, in the system's ordinary pages. Asked for transparent huge pages, a fault
// waited for the kernel to find or compact one, and on Debian's default setting most cold first
// pages came much later than with plain pages (bench/README.md). Throws std::bad_alloc.
LargeBuffer large_buffer(std::size_t bytes);
