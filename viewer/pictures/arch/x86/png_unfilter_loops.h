#pragma once

// The unfilter loops, written once and compiled by one file per instruction set. Everything here
// has internal linkage, so that the linker can never let a copy compiled for AVX2 serve the baseline.
//
// Sub, Average and Paeth each depend on the pixel to the left, so those run a pixel at a time, its
// bytes in the low lanes of a register that carries it to the next pixel (png_unfilter_pixels.h).

#include "viewer/pictures/arch/kernel_sets.h"
#include "viewer/pictures/arch/pixel_sizes.h"
#include "viewer/pictures/arch/x86/png_unfilter_byte_rows.h"
#include "viewer/pictures/arch/x86/png_unfilter_paeth.h"
#include "viewer/pictures/arch/x86/png_unfilter_paeth_words.h"
#include "viewer/pictures/arch/x86/png_unfilter_pixels.h"

#include <array>

namespace {

// Four Paeth rows at once (png_unfilter_paeth_quads.h), for the sets whose registers hold them.
template <int N>
void paeth_quad_in_words(const std::array<std::uint8_t*, 4>& rows, const std::uint8_t* prior, std::size_t length);

// Sub on one-byte pixels is a running sum of the row's bytes: sixteen at a time, each block's sums
// made in four shifted additions off the chain, which carries only the last sum of the block
// before, spread across a register.
void sub_bytes(std::uint8_t* row, std::size_t length)
{
    __m128i carry = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= length; i += 16) {
        __m128i sums = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        sums = _mm_add_epi8(sums, _mm_slli_si128(sums, 1));
        sums = _mm_add_epi8(sums, _mm_slli_si128(sums, 2));
        sums = _mm_add_epi8(sums, _mm_slli_si128(sums, 4));
        sums = _mm_add_epi8(sums, _mm_slli_si128(sums, 8));
        sums = _mm_add_epi8(sums, carry);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), sums);
        const __m128i last = _mm_srli_si128(sums, 15);
        carry = _mm_shuffle_epi32(_mm_unpacklo_epi16(_mm_unpacklo_epi8(last, last), _mm_unpacklo_epi8(last, last)), 0);
    }
    for (; i < length; ++i)
        row[i] = std::uint8_t(row[i] + (i > 0 ? row[i - 1] : 0));
}

template <int N>
void sub(std::uint8_t* row, std::size_t length)
{
    if constexpr (N == 1)
        return sub_bytes(row, length);
    each_pixel<N>(row, row, length, [left = _mm_setzero_si128()](__m128i raw, __m128i) mutable {
        left = _mm_add_epi8(raw, left);
        return left;
    });
}

void up(std::uint8_t* row, const std::uint8_t* prior, std::size_t length)
{
    std::size_t i = 0;
    for (; i + 16 <= length; i += 16) {
        const __m128i sum = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(prior + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), sum);
    }
    for (; i < length; ++i)
        row[i] = std::uint8_t(row[i] + prior[i]);
}

// The mean rounded down is the complement of the rounded-up mean (pavgb) of the complements, so
// the chain carries the left pixel's complement: one pavgb and one subtraction per pixel.
template <int N>
void average(std::uint8_t* row, const std::uint8_t* prior, std::size_t length)
{
    const __m128i ones = _mm_set1_epi8(-1);
    each_pixel<N>(row, prior, length, [ones, not_left = ones](__m128i raw, __m128i above) mutable {
        not_left = _mm_sub_epi8(_mm_avg_epu8(not_left, _mm_xor_si128(above, ones)), raw);
        return _mm_xor_si128(not_left, ones);
    });
}

template <int N>
bool unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prior, std::size_t length)
{
    switch (filter) {
    case 0: return true;
    case 1: sub<N>(row, length); return true;
    case 2: up(row, prior, length); return true;
    case 3: average<N>(row, prior, length); return true;
    case 4: paeth_in_words<N>(row, prior, length); return true;
    default: return false;
    }
}

// Rows of one-byte pixels go a lane each, eight at once and with QUADS sixteen, where enough of
// them are Paeth or Average (png_unfilter_byte_rows.h). Else two rows next to each other that both
// use Paeth are undone at once, which costs little more than one, and with QUADS four. How many
// rows from `row` on were undone so, if any.
template <int N, bool QUADS>
std::size_t rows_at_once(std::uint8_t* row, std::size_t line, const std::uint8_t* prior, std::size_t rows)
{
    const auto paeth_rows = [&](std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            if (i >= rows || row[i * line] != 4)
                return false;
        return true;
    };
    if constexpr (N == 1) {
        if constexpr (QUADS)
            if (rows > 8)
                if (const std::size_t done = byte_rows<__m256i>(row, line, prior, rows))
                    return done;
        if (const std::size_t done = byte_rows<__m128i>(row, line, prior, rows))
            return done;
    }
    if constexpr (QUADS && N <= 4)
        if (paeth_rows(4)) {
            paeth_quad_in_words<N>({row + 1, row + line + 1, row + 2 * line + 1, row + 3 * line + 1}, prior, line - 1);
            return 4;
        }
    if (!paeth_rows(2))
        return 0;
    // Pairs of larger pixels in words take the 256-bit registers of the sets with QUADS.
    if constexpr (N <= 4 || QUADS)
        paeth_pair_in_words<N>(row + 1, row + line + 1, prior, line - 1);
    else
        paeth_pair<N>(row + 1, row + line + 1, prior, line - 1);
    return 2;
}

template <int N, bool QUADS>
std::size_t unfilter_lines(std::uint8_t* lines, const std::uint8_t* prior, std::size_t count, std::size_t length)
{
    const std::size_t line = length + 1;
    for (std::size_t i = 0; i < count;) {
        std::uint8_t* row = lines + i * line;
        std::size_t done = rows_at_once<N, QUADS>(row, line, prior, count - i);
        if (done == 0 && !unfilter<N>(row[0], row + 1, prior, length))
            return i;
        done = done == 0 ? 1 : done;
        prior = row + (done - 1) * line + 1;
        i += done;
    }
    return count;
}

template <bool QUADS>
std::size_t unfilter_any_lines(std::uint8_t* lines, const std::uint8_t* prior, std::size_t count, std::size_t length,
                               int pixel_bytes)
{
    return for_pixel_bytes(pixel_bytes, [&]<int N>() { return unfilter_lines<N, QUADS>(lines, prior, count, length); });
}

bool unfilter_any(std::uint8_t* row, const std::uint8_t* prior, std::size_t length, int pixel_bytes)
{
    return for_pixel_bytes(pixel_bytes, [&]<int N>() { return unfilter<N>(row[0], row + 1, prior, length); });
}

}  // namespace
