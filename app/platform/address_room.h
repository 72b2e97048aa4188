#pragma once

// Kept free of Qt: one implementation per platform, chosen by the build.

#include <cstddef>

// Whether `bytes` of address space the process does not hold yet can still be taken: false where
// a limit on its address space is nearly reached. Memory the allocator already holds, free, does
// not count, as a layout that runs out of room takes more than that.
bool address_room_for(std::size_t bytes);
