#include "app/platform/address_room.h"

#include <sys/mman.h>

// Reserved without access, the mapping costs neither memory nor a page table entry.
bool address_room_for(std::size_t bytes)
{
    void* reserved = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED)
        return false;
    munmap(reserved, bytes);
    return true;
}
