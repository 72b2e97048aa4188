#pragma once

// Kept free of Qt: one implementation per platform, chosen by the build.

#include <cstddef>
#include <cstdint>
#include <memory>

struct LargeBufferRelease {
    void operator()(std::uint8_t* bytes) const noexcept;
};

// A buffer of tens of megabytes, such as a whole decoded page.
using LargeBuffer = std::unique_ptr<std::uint8_t[], LargeBufferRelease>;

// Left uninitialised. Where the system offers huge pages, the buffer asks for them: filling a
// fresh buffer page by 4 KiB page costs a fault each, thousands for a page picture, which on a
// virtual machine took longer than decoding the picture. Throws std::bad_alloc.
LargeBuffer large_buffer(std::size_t bytes);
