#pragma once

#include <cstddef>
#include <cstdint>

// The CRC-32 of PNG chunks (the same as zlib's) over `length` bytes, continued from `crc` (0 to start).
std::uint32_t png_crc(std::uint32_t crc, const std::uint8_t* bytes, std::size_t length);
