#include "viewer/pictures/png_unfilter.h"

#include <cstring>

// Sub, Average and Paeth each depend on the pixel to the left, so the work runs a whole pixel at a
// time: its bytes sit in the lanes of one vector (SSE2 on x86-64), which the compiler keeps in
// registers across the row.

namespace {

using Bytes = std::uint8_t __attribute__((vector_size(8)));
using Wide = std::int16_t __attribute__((vector_size(16)));

template <int N>
Wide load(const std::uint8_t* p)
{
    Bytes bytes{};
    std::memcpy(&bytes, p, N);
    return __builtin_convertvector(bytes, Wide);
}

template <int N>
void store(std::uint8_t* p, Wide value)
{
    const Bytes bytes = __builtin_convertvector(value, Bytes);
    std::memcpy(p, &bytes, N);
}

Wide magnitude(Wide v) { return v < 0 ? -v : v; }

// The pixel the Paeth predictor picks, lane by lane: left, above or upper left, whichever is
// nearest to left + above - upper left, ties in that order.
Wide paeth(Wide left, Wide above, Wide upper_left)
{
    const Wide to_left = above - upper_left;
    const Wide to_above = left - upper_left;
    const Wide pa = magnitude(to_left);
    const Wide pb = magnitude(to_above);
    const Wide pc = magnitude(to_left + to_above);
    const Wide above_or_corner = pb <= pc ? above : upper_left;
    return ((pa <= pb) & (pa <= pc)) ? left : above_or_corner;
}

template <int N>
void sub(std::uint8_t* row, std::size_t length)
{
    Wide left{};
    for (std::size_t i = 0; i < length; i += N) {
        left = (load<N>(row + i) + left) & 0xff;
        store<N>(row + i, left);
    }
}

void up(std::uint8_t* row, const std::uint8_t* prior, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        row[i] = std::uint8_t(row[i] + prior[i]);
}

template <int N>
void average(std::uint8_t* row, const std::uint8_t* prior, std::size_t length)
{
    Wide left{};
    for (std::size_t i = 0; i < length; i += N) {
        left = (load<N>(row + i) + ((left + load<N>(prior + i)) >> 1)) & 0xff;
        store<N>(row + i, left);
    }
}

template <int N>
void paeth(std::uint8_t* row, const std::uint8_t* prior, std::size_t length)
{
    Wide left{};
    Wide upper_left{};
    for (std::size_t i = 0; i < length; i += N) {
        const Wide above = load<N>(prior + i);
        left = (load<N>(row + i) + paeth(left, above, upper_left)) & 0xff;
        upper_left = above;
        store<N>(row + i, left);
    }
}

// The last pixel of a row is whole, so stepping N bytes at a time ends exactly at `length`.
template <int N>
bool unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prior, std::size_t length)
{
    switch (filter) {
    case 0: return true;
    case 1: sub<N>(row, length); return true;
    case 2: up(row, prior, length); return true;
    case 3: average<N>(row, prior, length); return true;
    case 4: paeth<N>(row, prior, length); return true;
    default: return false;
    }
}

}  // namespace

bool unfilter_row(std::uint8_t* row, const std::uint8_t* prior, std::size_t length, int pixel_bytes)
{
    switch (pixel_bytes) {
    case 1: return unfilter<1>(row[0], row + 1, prior, length);
    case 2: return unfilter<2>(row[0], row + 1, prior, length);
    case 3: return unfilter<3>(row[0], row + 1, prior, length);
    case 4: return unfilter<4>(row[0], row + 1, prior, length);
    case 6: return unfilter<6>(row[0], row + 1, prior, length);
    default: return unfilter<8>(row[0], row + 1, prior, length);
    }
}
