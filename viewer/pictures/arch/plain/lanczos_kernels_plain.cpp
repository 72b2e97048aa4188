// The Lanczos kernels' loops over plain floats, a pixel at a time: the fallback of processors
// without a set of their own, and the set the others are held to. Built without contracting a
// multiplication and an addition into one, as the SSE2 set adds.

#include "viewer/pictures/arch/lanczos_kernel_loops.h"

#include <cstring>

namespace {

struct PlainLanes {
    using Pixel = PlainLanes;
    struct Floats {
        float lane[4];
    };
    static constexpr int PIXELS = 1;
    static constexpr std::size_t FLOATS = 4;

    template <class Op>
    static Floats each(Floats a, Floats b, Op op)
    {
        Floats out;
        for (int i = 0; i < 4; ++i)
            out.lane[i] = op(a.lane[i], b.lane[i]);
        return out;
    }
    static Floats load(const float* p)
    {
        Floats v;
        std::memcpy(v.lane, p, sizeof v.lane);
        return v;
    }
    static void store(float* p, Floats v) { std::memcpy(p, v.lane, sizeof v.lane); }
    static Floats zero() { return splat(0.0f); }
    static Floats splat(float v) { return {{v, v, v, v}}; }
    static Floats add(Floats a, Floats b) { return each(a, b, [](float x, float y) { return x + y; }); }
    static Floats min(Floats a, Floats b) { return each(a, b, [](float x, float y) { return x < y ? x : y; }); }
    static Floats max(Floats a, Floats b) { return each(a, b, [](float x, float y) { return x > y ? x : y; }); }
    static Floats mul(Floats a, Floats b) { return each(a, b, [](float x, float y) { return x * y; }); }
    static Floats mul_add(Floats a, Floats b, Floats c) { return add(mul(a, b), c); }
    static Floats pixel_sum(Floats v) { return v; }
    static Floats alphas(Floats v) { return splat(v.lane[3]); }
    static float alpha(Floats v) { return v.lane[3]; }
    static Floats truncated(Floats v) { return each(v, v, [](float x, float) { return float(int(x)); }); }

    template <int CHANNELS>
    static Floats from_samples(const std::uint8_t* samples)
    {
        const std::uint32_t bgra = packed_pixel<CHANNELS>(samples);
        return {{float(bgra & 0xFF), float(bgra >> 8 & 0xFF), float(bgra >> 16 & 0xFF), float(bgra >> 24)}};
    }
    static Floats lowest_pixel(Floats v) { return v; }
    static Floats premultiplied(Floats v)
    {
        const Floats scaled = mul(v, mul(alphas(v), splat(1.0f / 255.0f)));
        return {{scaled.lane[0], scaled.lane[1], scaled.lane[2], v.lane[3]}};
    }
    // Truncates `v`, which lies within 0 and 256, to bytes, 255 at most.
    static void store_bytes(std::uint8_t* out, Floats v)
    {
        for (int i = 0; i < 4; ++i) {
            const int truncated = int(v.lane[i]);
            out[i] = std::uint8_t(truncated > 255 ? 255 : truncated);
        }
    }
};

}  // namespace

constinit const LanczosKernels PLAIN_LANCZOS_KERNELS = kernels_for<PlainLanes>("plain");
