/*
 * Rounds big-endian 16-bit samples to bytes one at a time, high byte first in each pair.
 */
#include "viewer/pictures/arch/kernel_sets.h"
#include "viewer/pictures/arch/sample_rounding.h"

void round_16bit_plain(const std::uint8_t* samples, std::size_t count, std::uint8_t* out)
{
    for (std::size_t i = 0; i < count; ++i)
        out[i] = to_8bit(std::uint16_t(samples[2 * i] << 8 | samples[2 * i + 1]));
}
