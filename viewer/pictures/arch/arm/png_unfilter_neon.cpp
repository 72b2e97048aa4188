// The unfilter loops in NEON registers. Sub, Average and Paeth each depend on the pixel to the
// left, so those run a pixel at a time in the low lanes of a register; two Paeth rows next to each
// other run at once, the lower a pixel behind in the high lanes, sharing every instruction.

#include "viewer/pictures/arch/kernel_sets.h"
#include "viewer/pictures/arch/pixel_sizes.h"

#include <arm_neon.h>

#include <cstring>

namespace {

template <int N>
uint8x16_t load_pixel(const std::uint8_t* p)
{
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, p, N);
    return vreinterpretq_u8_u64(vdupq_n_u64(bytes));
}

template <int N>
void store_pixel(std::uint8_t* p, uint8x16_t pixel)
{
    const std::uint64_t bytes = vgetq_lane_u64(vreinterpretq_u64_u8(pixel), 0);
    std::memcpy(p, &bytes, N);
}

template <int N>
void store_lower_pixel(std::uint8_t* p, uint8x16_t pixels)
{
    store_pixel<N>(p, vextq_u8(pixels, pixels, 8));
}

// Low: the upper row's pixel; high: the lower row's.
uint8x16_t pair(uint8x16_t upper, uint8x16_t lower) { return vcombine_u8(vget_low_u8(upper), vget_low_u8(lower)); }

// The Paeth predictor, lane by lane: the distance to upper left, |left + above - 2 upper left|,
// needs a ninth bit only when left and above lie on the same side of upper left, where it is the
// sum of the other two and so never the nearest: a saturated sum decides alike.
uint8x16_t paeth(uint8x16_t left, uint8x16_t above, uint8x16_t upper_left)
{
    const uint8x16_t to_left = vabdq_u8(above, upper_left), to_above = vabdq_u8(left, upper_left);
    const uint8x16_t same_side = vceqq_u8(vcgeq_u8(left, upper_left), vcgeq_u8(above, upper_left));
    const uint8x16_t to_corner = vbslq_u8(same_side, vqaddq_u8(to_left, to_above), vabdq_u8(to_left, to_above));
    const uint8x16_t left_nearest = vandq_u8(vcleq_u8(to_left, to_above), vcleq_u8(to_left, to_corner));
    return vbslq_u8(left_nearest, left, vbslq_u8(vcleq_u8(to_above, to_corner), above, upper_left));
}

template <int N, typename Filter>
void each_pixel(std::uint8_t* row, const std::uint8_t* prior, std::size_t length, Filter filter)
{
    for (std::size_t i = 0; i < length; i += N)
        store_pixel<N>(row + i, filter(load_pixel<N>(row + i), load_pixel<N>(prior + i)));
}

// Sub on one-byte pixels is a running sum: sixteen bytes at a time in four shifted additions,
// carrying the block before's last sum across a register.
void sub_bytes(std::uint8_t* row, std::size_t length)
{
    const uint8x16_t zero = vdupq_n_u8(0);
    uint8x16_t carry = zero;
    std::size_t i = 0;
    for (; i + 16 <= length; i += 16) {
        uint8x16_t sums = vld1q_u8(row + i);
        sums = vaddq_u8(sums, vextq_u8(zero, sums, 15));
        sums = vaddq_u8(sums, vextq_u8(zero, sums, 14));
        sums = vaddq_u8(sums, vextq_u8(zero, sums, 12));
        sums = vaddq_u8(sums, vextq_u8(zero, sums, 8));
        sums = vaddq_u8(sums, carry);
        vst1q_u8(row + i, sums);
        carry = vdupq_laneq_u8(sums, 15);
    }
    for (; i < length; ++i)
        row[i] = std::uint8_t(row[i] + (i > 0 ? row[i - 1] : 0));
}

template <int N>
void sub(std::uint8_t* row, std::size_t length)
{
    if constexpr (N == 1)
        return sub_bytes(row, length);
    each_pixel<N>(row, row, length, [left = vdupq_n_u8(0)](uint8x16_t raw, uint8x16_t) mutable {
        left = vaddq_u8(raw, left);
        return left;
    });
}

void up(std::uint8_t* row, const std::uint8_t* prior, std::size_t length)
{
    std::size_t i = 0;
    for (; i + 16 <= length; i += 16)
        vst1q_u8(row + i, vaddq_u8(vld1q_u8(row + i), vld1q_u8(prior + i)));
    for (; i < length; ++i)
        row[i] = std::uint8_t(row[i] + prior[i]);
}

template <int N>
void average(std::uint8_t* row, const std::uint8_t* prior, std::size_t length)
{
    each_pixel<N>(row, prior, length, [left = vdupq_n_u8(0)](uint8x16_t raw, uint8x16_t above) mutable {
        left = vaddq_u8(raw, vhaddq_u8(left, above));
        return left;
    });
}

template <int N>
void paeth_row(std::uint8_t* row, const std::uint8_t* prior, std::size_t length)
{
    each_pixel<N>(row, prior, length,
                  [left = vdupq_n_u8(0), upper_left = vdupq_n_u8(0)](uint8x16_t raw, uint8x16_t above) mutable {
                      left = vaddq_u8(raw, paeth(left, above, upper_left));
                      upper_left = above;
                      return left;
                  });
}

// Each lower pixel's upper neighbours are the upper row's last two results, already in registers.
template <int N>
void paeth_pair(std::uint8_t* upper, std::uint8_t* lower, const std::uint8_t* prior, std::size_t length)
{
    const uint8x16_t zero = vdupq_n_u8(0);
    uint8x16_t upper_left = load_pixel<N>(prior);
    uint8x16_t left = pair(vaddq_u8(load_pixel<N>(upper), paeth(zero, upper_left, zero)), zero);
    store_pixel<N>(upper, left);
    upper_left = pair(upper_left, zero);
    for (std::size_t x = N; x < length; x += N) {
        const uint8x16_t above = pair(load_pixel<N>(prior + x), left);
        const uint8x16_t raw = pair(load_pixel<N>(upper + x), load_pixel<N>(lower + x - N));
        left = vaddq_u8(raw, paeth(left, above, upper_left));
        upper_left = above;
        store_pixel<N>(upper + x, left);
        store_lower_pixel<N>(lower + x - N, left);
    }
    const std::size_t last = length - N;
    const uint8x16_t raw = pair(zero, load_pixel<N>(lower + last));
    left = vaddq_u8(raw, paeth(left, pair(zero, left), upper_left));
    store_lower_pixel<N>(lower + last, left);
}

template <int N>
bool unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prior, std::size_t length)
{
    switch (filter) {
    case 0: return true;
    case 1: sub<N>(row, length); return true;
    case 2: up(row, prior, length); return true;
    case 3: average<N>(row, prior, length); return true;
    case 4: paeth_row<N>(row, prior, length); return true;
    default: return false;
    }
}

template <int N>
std::size_t unfilter_lines(std::uint8_t* lines, const std::uint8_t* prior, std::size_t count, std::size_t length)
{
    const std::size_t line = length + 1;
    for (std::size_t i = 0; i < count;) {
        std::uint8_t* row = lines + i * line;
        if (i + 1 < count && row[0] == 4 && row[line] == 4) {
            paeth_pair<N>(row + 1, row + line + 1, prior, length);
            prior = row + line + 1;
            i += 2;
            continue;
        }
        if (!unfilter<N>(row[0], row + 1, prior, length))
            return i;
        prior = row + 1;
        ++i;
    }
    return count;
}

std::size_t unfilter_any_lines(std::uint8_t* lines, const std::uint8_t* prior, std::size_t count, std::size_t length,
                               int pixel_bytes)
{
    return for_pixel_bytes(pixel_bytes, [&]<int N>() { return unfilter_lines<N>(lines, prior, count, length); });
}

bool unfilter_any(std::uint8_t* row, const std::uint8_t* prior, std::size_t length, int pixel_bytes)
{
    return for_pixel_bytes(pixel_bytes, [&]<int N>() { return unfilter<N>(row[0], row + 1, prior, length); });
}

}  // namespace

constinit const PngUnfilters NEON_UNFILTERS = {"neon", unfilter_any, unfilter_any_lines};
