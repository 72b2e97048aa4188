#pragma once

#include <cstdint>

// A 16-bit sample brought to 8 bits, rounded to the nearest level: the formula every set's
// round_16bit matches.
inline std::uint8_t to_8bit(std::uint16_t sample) { return std::uint8_t((std::uint32_t(sample) * 255 + 32895) >> 16); }
