#pragma once

#include "viewer/pictures/png/picture_failure.h"

#include <cstdint>

// What a picture will cost to decode, from its header alone.
struct DecodeCost {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    int channels = 0;
    int bytes_per_sample = 1;
    bool interlaced = false;  // decoded whole in memory instead of streamed row by row
};

// Why a picture costs more than a page may (too_large), or none when it is within bounds.
PictureFailure over_decode_budget(const DecodeCost& cost);
