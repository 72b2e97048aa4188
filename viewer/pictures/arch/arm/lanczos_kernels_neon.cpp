// The Lanczos kernels' loops in NEON registers, a pixel each, as the SSE2 set holds them. Built
// without contracting a multiplication and an addition into one, so that the sums are those of x86.

#include "viewer/pictures/arch/lanczos_kernel_loops.h"

#include <arm_neon.h>

namespace {

struct NeonLanes {
    using Pixel = NeonLanes;
    using Floats = float32x4_t;
    static constexpr int PIXELS = 1;
    static constexpr std::size_t FLOATS = 4;

    static Floats load(const float* p) { return vld1q_f32(p); }
    static void store(float* p, Floats v) { vst1q_f32(p, v); }
    static Floats zero() { return vdupq_n_f32(0.0f); }
    static Floats splat(float v) { return vdupq_n_f32(v); }
    static Floats add(Floats a, Floats b) { return vaddq_f32(a, b); }
    static Floats min(Floats a, Floats b) { return vminq_f32(a, b); }
    static Floats max(Floats a, Floats b) { return vmaxq_f32(a, b); }
    static Floats mul_add(Floats a, Floats b, Floats c) { return vaddq_f32(vmulq_f32(a, b), c); }
    static Floats pixel_sum(Floats v) { return v; }
    static Floats alphas(Floats v) { return vdupq_laneq_f32(v, 3); }
    static float alpha(Floats v) { return vgetq_lane_f32(v, 3); }
    static Floats truncated(Floats v) { return vcvtq_f32_s32(vcvtq_s32_f32(v)); }

    template <int CHANNELS>
    static Floats from_samples(const std::uint8_t* samples)
    {
        const uint8x8_t bytes = vcreate_u8(packed_pixel<CHANNELS>(samples));
        return vcvtq_f32_u32(vmovl_u16(vget_low_u16(vmovl_u8(bytes))));
    }
    static Floats lowest_pixel(Floats v) { return v; }
    static Floats premultiplied(Floats v)
    {
        const Floats scaled = vmulq_f32(v, vmulq_f32(alphas(v), splat(1.0f / 255.0f)));
        return vcopyq_laneq_f32(scaled, 3, v, 3);
    }
    // Truncates `v`, which lies within 0 and 256, to bytes, 255 at most.
    static void store_bytes(std::uint8_t* out, Floats v)
    {
        const uint16x4_t words = vqmovn_u32(vcvtq_u32_f32(v));
        const uint8x8_t bytes = vqmovn_u16(vcombine_u16(words, words));
        vst1_lane_u32(reinterpret_cast<std::uint32_t*>(out), vreinterpret_u32_u8(bytes), 0);
    }
};

}  // namespace

constinit const LanczosKernels NEON_LANCZOS_KERNELS = kernels_for<NeonLanes>("neon");
