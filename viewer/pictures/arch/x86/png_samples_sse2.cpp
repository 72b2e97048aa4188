#include "viewer/pictures/arch/kernel_sets.h"
#include "viewer/pictures/arch/sample_rounding.h"

#include <emmintrin.h>

namespace {

// Eight big-endian 16-bit samples rounded to 8 bits, each in the low byte of its lane, as to_8bit()
// rounds them. A sample of high byte h and low byte l is 257 h + (l - h): it rounds to h, to one
// more where l - h > 128, to one less where h - l > 128.
__m128i rounded8(__m128i samples)
{
    const __m128i high = _mm_and_si128(samples, _mm_set1_epi16(0xff));  // the first byte, low in a lane
    const __m128i past = _mm_sub_epi16(_mm_srli_epi16(samples, 8), high);
    const __m128i up = _mm_cmpgt_epi16(past, _mm_set1_epi16(128)), down = _mm_cmplt_epi16(past, _mm_set1_epi16(-128));
    return _mm_add_epi16(_mm_sub_epi16(high, up), down);
}

}  // namespace

// Sixteen at a time, then one by one.
void round_16bit_sse2(const std::uint8_t* samples, std::size_t count, std::uint8_t* out)
{
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i first = rounded8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + 2 * i)));
        const __m128i second = rounded8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + 2 * i + 16)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(first, second));
    }
    round_16bit_plain(samples + 2 * i, count - i, out + i);
}
