#pragma once

// Kept free of Qt: one implementation per platform, chosen by the build.

#include <chrono>
#include <cstddef>
#include <cstdint>

// The C runtime's descriptor of standard output, on every system we build for.
inline constexpr int STANDARD_OUTPUT = 1;

// Writes some of `size` bytes to a borrowed descriptor, waiting at most `wait` for room: the count
// written, 0 when there was no room yet (look again), or -1 when the output is closed or failed.
std::int64_t write_with_wait(int fd, const char* data, std::size_t size, std::chrono::milliseconds wait);
