#include "viewer/pictures/arch/kernel_sets.h"
#include "viewer/pictures/arch/sample_rounding.h"

#include <arm_neon.h>

namespace {

// Eight big-endian 16-bit samples rounded to 8 bits, as to_8bit() rounds them: a sample of high
// byte h and low byte l is 257 h + (l - h), so it rounds to h, to one more where l - h > 128, to
// one less where h - l > 128.
uint8x8_t rounded8(const std::uint8_t* samples)
{
    const int16x8_t lanes = vreinterpretq_s16_u8(vld1q_u8(samples));
    const int16x8_t high = vandq_s16(lanes, vdupq_n_s16(0xff));  // the first byte, low in a lane
    const int16x8_t past = vsubq_s16(vreinterpretq_s16_u16(vshrq_n_u16(vreinterpretq_u16_s16(lanes), 8)), high);
    const int16x8_t up = vreinterpretq_s16_u16(vcgtq_s16(past, vdupq_n_s16(128)));
    const int16x8_t down = vreinterpretq_s16_u16(vcltq_s16(past, vdupq_n_s16(-128)));
    return vqmovun_s16(vaddq_s16(vsubq_s16(high, up), down));
}

}  // namespace

// Sixteen at a time, then one by one.
void round_16bit_neon(const std::uint8_t* samples, std::size_t count, std::uint8_t* out)
{
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16)
        vst1q_u8(out + i, vcombine_u8(rounded8(samples + 2 * i), rounded8(samples + 2 * i + 16)));
    round_16bit_plain(samples + 2 * i, count - i, out + i);
}
