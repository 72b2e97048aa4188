#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Undoes one row's filter in place. `row` starts with the filter-type byte and holds `length` bytes
// after it; `prior` holds the row above, already unfiltered and without its filter-type byte (all
// zero for a first row); `pixel_bytes` is the bytes of one pixel, 1 for depths under 8, at most 8.
// False for an unknown filter type. Runs the loops of the chosen set (simd_set()).
bool unfilter_row(std::uint8_t* row, const std::uint8_t* prior, std::size_t length, int pixel_bytes);
// Undoes `count` rows one after another in place, each as unfilter_row() would with the one before
// it as its prior: `lines` holds them `length` + 1 bytes apart, each with its filter-type byte, and
// `prior` is the row above the first. Returns how many rows came before one of unknown filter type,
// `count` when there is none.
std::size_t unfilter_lines(std::uint8_t* lines, const std::uint8_t* prior, std::size_t count, std::size_t length,
                           int pixel_bytes);

// The unfilter loops, compiled once for each instruction set.
struct PngUnfilters {
    const char* name;
    bool (*row)(std::uint8_t* row, const std::uint8_t* prior, std::size_t length, int pixel_bytes);
    std::size_t (*lines)(std::uint8_t* lines, const std::uint8_t* prior, std::size_t count, std::size_t length,
                         int pixel_bytes);
};

// Every set runnable_simd_sets() gives, so that tests can hold each to the same results.
std::vector<const PngUnfilters*> runnable_png_unfilters();
