#pragma once

// Rows of one-byte pixels undone side by side, a row in each 16-bit lane of a register (eight rows
// in 128 bits, sixteen in 256), each row two pixels behind the one above as in the Paeth pairs
// (png_unfilter_paeth_words.h): a step costs the predictor's chain of one row and yields a pixel
// of every row. Paeth and Average go a pixel at a time in a row of their own, so a group that
// holds a few of them is cheaper so even where its other rows have other filters, each lane then
// keeping its own. Sixteen pixels of each row are turned into lanes and back at once by
// interleaving (png_unfilter_row_lanes.h); only the steps where a row has not begun or has ended
// go pixel by pixel.

#include "viewer/pictures/arch/x86/png_unfilter_paeth_words.h"
#include "viewer/pictures/arch/x86/png_unfilter_row_lanes.h"

#include <algorithm>

namespace {
// Byte j of row r (of each half's eight) into `pixels[j / 2]`, at 8 (j % 2) + r: the pixels of two
// steps a register. Done twice, with a last interleaving of bytes, it brings them back
// (rows_from_pixels).
template <typename V>
void pixels_from_rows(const V (&rows)[8], V (&pixels)[8])
{
    V pairs[8], quads[8];
    for (std::size_t k = 0; k < 4; ++k) {
        pairs[k] = interleave<8, false>(rows[2 * k], rows[2 * k + 1]);
        pairs[k + 4] = interleave<8, true>(rows[2 * k], rows[2 * k + 1]);
    }
    for (std::size_t g = 0; g < 4; ++g)
        for (std::size_t q = 0; q < 2; ++q) {
            const V low = pairs[4 * (g / 2) + 2 * q], high = pairs[4 * (g / 2) + 2 * q + 1];
            quads[4 * q + g] = g % 2 ? interleave<16, true>(low, high) : interleave<16, false>(low, high);
        }
    for (std::size_t m = 0; m < 8; ++m)
        pixels[m] = m % 2 ? interleave<32, true>(quads[m / 2], quads[4 + m / 2])
                          : interleave<32, false>(quads[m / 2], quads[4 + m / 2]);
}

template <typename V>
void rows_from_pixels(const V (&pixels)[8], V (&rows)[8])
{
    V halves[8];
    pixels_from_rows(pixels, halves);
    for (std::size_t m = 0; m < 4; ++m) {
        rows[2 * m] = interleave<8, false>(halves[m], halves[m + 4]);
        rows[2 * m + 1] = interleave<8, true>(halves[m], halves[m + 4]);
    }
}

// Up to ROWS rows `line` bytes apart from `first`, each with its filter-type byte before it (none
// over 4) and the prior of the next; `prior` is the row above the first. With MIXED each row keeps
// its own filter, else all are Paeth.
template <typename V, bool MIXED>
class ByteRows {
public:
    static constexpr std::size_t ROWS = sizeof(V) / 2;

    ByteRows(std::uint8_t* first, std::size_t line, const std::uint8_t* prior, std::size_t pixels, std::size_t rows)
        : first_(first), line_(line), prior_(prior), pixels_(pixels), rows_(rows)
    {
        if constexpr (MIXED)
            for (std::size_t f = 0; f < 5; ++f)
                filter_lanes_[f] = lanes_of_filter(std::uint8_t(f));
    }

    void undo()
    {
        std::size_t s = 0;
        for (; s < LAST_BEHIND; ++s)
            step_at_ends(s);
        for (; s + BLOCK <= pixels_; s += BLOCK)
            block(s);
        for (; s < pixels_ + LAST_BEHIND; ++s)
            step_at_ends(s);
    }

private:
    static constexpr std::size_t BLOCK = 16, LAST_BEHIND = 2 * (ROWS - 1);

    V lanes_of_filter(std::uint8_t filter) const
    {
        alignas(V) std::uint16_t words[ROWS] = {};
        for (std::size_t r = 0; r < rows_; ++r)
            words[r] = first_[r * line_ - 1] == filter ? 0xffff : 0;
        V lanes;
        load_words(lanes, words);
        return lanes;
    }

    [[gnu::always_inline]] V predicted(V left, V above, V upper_left) const
    {
        if constexpr (!MIXED) {
            return paeth_words(left, above, upper_left);
        } else {
            // The filters' lanes are apart, so exclusive or joins them; None's lanes keep none.
            const V mean = halved_words(add_words(left, above));
            return bit_xor(bit_xor(bit_and(left, filter_lanes_[1]), bit_and(above, filter_lanes_[2])),
                           bit_xor(bit_and(mean, filter_lanes_[3]),
                                   bit_and(paeth_words(left, above, upper_left), filter_lanes_[4])));
        }
    }

    // Step `s`, at pixel s - 2 r of row r: its upper neighbour is the row above's result of two
    // steps before, and the first row's the prior row's byte.
    [[gnu::always_inline]] V step(V raw, std::size_t s)
    {
        const V above = with_first_word(moved_a_row_down(before_left_), s < pixels_ ? prior_[s] : 0);
        before_left_ = left_;
        left_ = add_bytes(raw, predicted(left_, above, upper_left_));
        upper_left_ = above;
        return left_;
    }

    // A row not yet begun takes none for its pixels, so that its lane holds none for left and
    // upper left when it begins.
    void step_at_ends(std::size_t s)
    {
        alignas(V) std::uint16_t words[ROWS];
        for (std::size_t r = 0; r < ROWS; ++r)
            words[r] = inside(s, r) ? first_[r * line_ + s - 2 * r] : 0;
        V raw;
        load_words(raw, words);
        store_words(words, step(raw, s));
        for (std::size_t r = 0; r < ROWS; ++r)
            if (inside(s, r))
                first_[r * line_ + s - 2 * r] = std::uint8_t(words[r]);
    }

    bool inside(std::size_t s, std::size_t r) const { return r < rows_ && s >= 2 * r && s - 2 * r < pixels_; }

    // Steps s to s + 15, every row inside; the lanes of no row read and write a spare block.
    void block(std::size_t s)
    {
        std::uint8_t* at[ROWS];
        for (std::size_t r = 0; r < ROWS; ++r)
            at[r] = r < rows_ ? first_ + r * line_ + s - 2 * r : spare_;
        V rows[8], pixels[8];
        load_rows(rows, at);
        pixels_from_rows(rows, pixels);
        const V zero = zero_words<V>();
        for (std::size_t m = 0; m < 8; ++m) {
            const V even = step(interleave<8, false>(pixels[m], zero), s + 2 * m);
            pixels[m] = packed_words(even, step(interleave<8, true>(pixels[m], zero), s + 2 * m + 1));
        }
        rows_from_pixels(pixels, rows);
        store_rows(at, rows);
    }

    std::uint8_t* first_;
    std::size_t line_;
    const std::uint8_t* prior_;
    std::size_t pixels_, rows_;
    V filter_lanes_[MIXED ? 5 : 1] = {};
    V left_ = zero_words<V>(), before_left_ = zero_words<V>(), upper_left_ = zero_words<V>();
    alignas(16) std::uint8_t spare_[BLOCK] = {};
};

// The rows from `row` on (with its filter-type byte) that were undone a lane each, if any: a
// register's worth, or as many as there are, when enough of them go a pixel at a time otherwise.
template <typename V>
std::size_t byte_rows(std::uint8_t* row, std::size_t line, const std::uint8_t* prior, std::size_t rows)
{
    constexpr std::size_t SERIAL_ENOUGH = 3;
    const std::size_t group = std::min(ByteRows<V, false>::ROWS, rows);
    std::size_t serial = 0, paeth = 0;
    for (std::size_t r = 0; r < group; ++r) {
        const std::uint8_t filter = row[r * line];
        if (filter > 4)
            return 0;
        serial += filter >= 3;
        paeth += filter == 4;
    }
    if (paeth == ByteRows<V, false>::ROWS)
        ByteRows<V, false>(row + 1, line, prior, line - 1, group).undo();
    else if (serial >= SERIAL_ENOUGH)
        ByteRows<V, true>(row + 1, line, prior, line - 1, group).undo();
    else
        return 0;
    return group;
}

}  // namespace
