#include "app/platform/large_buffer.h"

#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace {

constexpr std::size_t HUGE_PAGE = std::size_t(2) << 20;

}  // namespace

void LargeBufferRelease::operator()(std::uint8_t* bytes) const noexcept { std::free(bytes); }

// Aligned to a huge page and a whole number of them long, so that every part of it may be one.
LargeBuffer large_buffer(std::size_t bytes)
{
    const std::size_t whole = (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
    void* memory = whole == 0 ? nullptr : std::aligned_alloc(HUGE_PAGE, whole);
    if (!memory)
        throw std::bad_alloc();
    // Only advice: without huge pages the buffer is as good as any other.
    madvise(memory, whole, MADV_HUGEPAGE);
    return LargeBuffer(static_cast<std::uint8_t*>(memory));
}
