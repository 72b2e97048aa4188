#include "app/platform/address_room.h"

#include <windows.h>

// Reserved without committing, the range costs no memory.
bool address_room_for(std::size_t bytes)
{
    void* reserved = VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS);
    if (!reserved)
        return false;
    VirtualFree(reserved, 0, MEM_RELEASE);
    return true;
}
