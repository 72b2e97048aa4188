#pragma once

#include "app/platform/regular_file.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Reads a file front to back through one buffer, so that many small chunks cost a read of the
// file per buffer rather than a read per chunk field; a read as large as the buffer goes straight
// into its place.
class PngFileWindow {
public:
    explicit PngFileWindow(const RegularFile& file);

    // Exactly `length` bytes from `offset` into `out`; false when they cannot be read.
    bool read(std::uint64_t offset, std::uint8_t* out, std::size_t length);

private:
    // Up to `wanted` bytes from `offset`, valid until the next call; empty past the end or when
    // the file cannot be read.
    struct Bytes {
        const std::uint8_t* data = nullptr;
        std::size_t length = 0;
    };
    Bytes at(std::uint64_t offset, std::size_t wanted);

    const RegularFile& file_;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t start_ = 0;  // the file offset of the buffer's first byte
    std::size_t held_ = 0;     // bytes the buffer holds
};
