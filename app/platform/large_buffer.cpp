/*
 * Buffers come from malloc, so their deleter must use free.
 */
#include "app/platform/large_buffer.h"

#include <cstdlib>
#include <new>

void LargeBufferRelease::operator()(std::uint8_t* bytes) const noexcept { std::free(bytes); }

LargeBuffer large_buffer(std::size_t bytes)
{
    // malloc(0) may return null, which the check below would take for failure.
    void* memory = std::malloc(bytes == 0 ? 1 : bytes);
    if (!memory)
        throw std::bad_alloc();
    return LargeBuffer(static_cast<std::uint8_t*>(memory));
}
