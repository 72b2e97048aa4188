#pragma once

#include "app/rules/constants.h"

#include <cstddef>

// One memory budget for everything the picture pipeline holds.
// Shrunk pages, shown and prepared ahead.
inline constexpr std::size_t PICTURE_CACHE_BUDGET = 96 * MIB;
// The decoded picture of the page shown last, kept so that a resize costs a shrink only.
inline constexpr std::size_t DECODED_MEMO_BUDGET = 192 * MIB;
// The one job in flight: its shrunk picture and the rows between decoding and shrinking.
inline constexpr std::size_t WORK_IN_FLIGHT_BUDGET = 64 * MIB;
inline constexpr std::size_t PICTURE_MEMORY_BUDGET = PICTURE_CACHE_BUDGET + DECODED_MEMO_BUDGET + WORK_IN_FLIGHT_BUDGET;
