#pragma once

#include <cstddef>
#include <cstdint>

// Undoes one row's filter in place. `row` starts with the filter-type byte and holds `length` bytes
// after it; `prior` holds the row above, already unfiltered and without its filter-type byte (all
// zero for a first row); `pixel_bytes` is the bytes of one pixel, 1 for depths under 8, at most 8.
// False for an unknown filter type.
bool unfilter_row(std::uint8_t* row, const std::uint8_t* prior, std::size_t length, int pixel_bytes);
