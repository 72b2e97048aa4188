#pragma once

#include "viewer/pictures/png/picture_failure.h"

#include <cstdint>

// What a picture will cost to decode, from its header alone.
struct DecodeCost {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    int channels = 0;
    int bytes_per_sample = 1;
    bool interlaced = false;  // its even rows held, as 8-bit samples, until the last pass brings the odd ones
};

// Why a picture costs more than a page may (too_large), or none when it is within bounds.
PictureFailure over_decode_budget(const DecodeCost& cost);
