#pragma once

#include "app/rules/constants.h"

#include <cstddef>

// One memory budget for everything the picture pipeline holds.
// Shrunk pages, shown and prepared ahead.
inline constexpr std::size_t PICTURE_CACHE_BUDGET = 96 * MIB;
// Of those, the pictures of parts of zoomed pages: the one in sight and a few at hand for a pan
// back. They are made again cheaply from the decoded page, and a zoom that held every step's
// would grow with each.
inline constexpr std::size_t ZOOMED_PICTURES_BUDGET = 12 * MIB;
// The decoded picture of the page shown last, kept so that a resize costs a shrink only.
inline constexpr std::size_t DECODED_MEMO_BUDGET = 192 * MIB;
// The one job in flight: its shrunk picture and the rows between decoding and shrinking.
inline constexpr std::size_t WORK_IN_FLIGHT_BUDGET = 64 * MIB;
// A zoomed view's region picture, which goes into the cache: half of it at most. A 4K screen's view
// with a margin of a quarter view on each side takes 75 MiB.
inline constexpr std::size_t REGION_PICTURE_BUDGET = PICTURE_CACHE_BUDGET / 2;
inline constexpr std::size_t PICTURE_MEMORY_BUDGET = PICTURE_CACHE_BUDGET + DECODED_MEMO_BUDGET + WORK_IN_FLIGHT_BUDGET;
