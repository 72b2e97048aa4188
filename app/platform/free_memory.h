#pragma once

// Kept free of Qt: one implementation per platform, chosen by the build.

// Hands the memory the allocator holds free back to the system, where it can: freed pictures of
// a few megabytes each otherwise stay in the process, counted as its own, until it ends.
void give_back_free_memory();
