#include "app/platform/large_buffer.h"

#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace {

constexpr std::size_t HUGE_PAGE = std::size_t(2) << 20;

void* allocated(std::size_t bytes)
{
    void* memory = nullptr;
    // Aligned to a huge page, so that each whole one inside it may be one; the rest, less than one,
    // stays in small pages and costs no more memory than asked for. A buffer too small to hold one
    // is not aligned: the alignment would cost it a huge page's worth of address space.
    if (bytes < HUGE_PAGE)
        memory = std::malloc(bytes == 0 ? 1 : bytes);
    else if (posix_memalign(&memory, HUGE_PAGE, bytes) != 0)
        memory = nullptr;
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

}  // namespace

void LargeBufferRelease::operator()(std::uint8_t* bytes) const noexcept { std::free(bytes); }

LargeBuffer large_buffer(std::size_t bytes)
{
    void* memory = allocated(bytes);
    // Only advice: without huge pages the buffer is as good as any other.
    if (bytes >= HUGE_PAGE)
        madvise(memory, bytes / HUGE_PAGE * HUGE_PAGE, MADV_HUGEPAGE);
    return LargeBuffer(static_cast<std::uint8_t*>(memory));
}
