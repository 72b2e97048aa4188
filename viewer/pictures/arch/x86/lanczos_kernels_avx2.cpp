// Compiled with AVX2 and FMA enabled: only the table of sets (simd_sets_x86.cpp) may hand these out.

#include "viewer/pictures/arch/x86/lanczos_lanes_sse2.h"

namespace {

// Two pixels per vector.
struct PairLanes {
    using Pixel = PixelLanes;
    using Floats = __m256;
    static constexpr int PIXELS = 2;
    static constexpr std::size_t FLOATS = 8;

    static Floats load(const float* p) { return _mm256_loadu_ps(p); }
    static void store(float* p, Floats v) { _mm256_storeu_ps(p, v); }
    static Floats zero() { return _mm256_setzero_ps(); }
    static Floats splat(float v) { return _mm256_set1_ps(v); }
    static Floats add(Floats a, Floats b) { return _mm256_add_ps(a, b); }
    static Floats min(Floats a, Floats b) { return _mm256_min_ps(a, b); }
    static Floats max(Floats a, Floats b) { return _mm256_max_ps(a, b); }
    // Fused, so rounded once where PixelLanes rounds the product and the sum: the last bits can
    // differ between the two.
    static Floats mul_add(Floats a, Floats b, Floats c) { return _mm256_fmadd_ps(a, b, c); }
    // Adds the upper pixel to the lower one channel by channel, leaving a single pixel's four
    // lanes.
    static __m128 pixel_sum(Floats v) { return _mm_add_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1)); }
    // The permute works inside each 128-bit half, so each pixel spreads its own alpha and not its
    // neighbour's.
    static Floats alphas(Floats v) { return _mm256_permute_ps(v, _MM_SHUFFLE(3, 3, 3, 3)); }
    static Floats truncated(Floats v) { return _mm256_round_ps(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }

    // Both pixels' samples, in order, in the low bytes; reads no further than the second pixel.
    template <int CHANNELS>
    static __m128i sample_bytes(const std::uint8_t* s)
    {
        if constexpr (CHANNELS == 1)
            return _mm_cvtsi32_si128(s[0] | s[1] << 8);
        if constexpr (CHANNELS == 2)
            return _mm_loadu_si32(s);
        // Two pixels are six bytes: four are loaded, then the last two go in as word 2, as an
        // eight-byte load would run past the second pixel.
        if constexpr (CHANNELS == 3)
            return _mm_insert_epi16(_mm_loadu_si32(s), s[4] | s[5] << 8, 2);
        if constexpr (CHANNELS == 4)
            return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s));
    }
    // Where each of the pixels' B, G, R, A bytes comes from; -1 leaves a zero.
    template <int CHANNELS>
    static __m128i bgra_order()
    {
        if constexpr (CHANNELS == 1)
            return _mm_setr_epi8(0, 0, 0, -1, 1, 1, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
        if constexpr (CHANNELS == 2)
            return _mm_setr_epi8(0, 0, 0, 1, 2, 2, 2, 3, -1, -1, -1, -1, -1, -1, -1, -1);
        if constexpr (CHANNELS == 3)
            return _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1);
        if constexpr (CHANNELS == 4)
            return _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, -1, -1, -1, -1, -1, -1, -1, -1);
    }
    template <int CHANNELS>
    static Floats from_samples(const std::uint8_t* samples)
    {
        __m128i bgra = _mm_shuffle_epi8(sample_bytes<CHANNELS>(samples), bgra_order<CHANNELS>());
        // One and three channels carry no alpha, and the shuffle left zero there; this makes it
        // 255. Grey samples 10 and 20 become 10, 10, 10, 255, 20, 20, 20, 255.
        if constexpr (CHANNELS % 2 == 1)
            bgra = _mm_or_si128(bgra, _mm_set1_epi32(int(0xFF000000u)));
        return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(bgra));
    }
    static __m128 lowest_pixel(Floats v) { return _mm_min_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1)); }
    static Floats premultiplied(Floats v)
    {
        // Bits 3 and 7 select the alpha lanes, which take a factor of 1 so that alpha itself comes
        // through unchanged. With alpha 51 the colours are scaled by about 0.2, so 100 becomes
        // about 20 while alpha stays 51.
        constexpr int ALPHA_LANES = 0x88;
        const __m256 scale = _mm256_blend_ps(_mm256_mul_ps(alphas(v), splat(1.0f / 255.0f)), splat(1.0f), ALPHA_LANES);
        return _mm256_mul_ps(v, scale);
    }
    static void store_bytes(std::uint8_t* out, Floats v)
    {
        const __m256i whole = _mm256_cvttps_epi32(v);
        // Packing the two 128-bit halves keeps the pixels in order, where a 256-bit pack would
        // work within each half. The unsigned pack to bytes then saturates, so 256 is stored as
        // 255, and only the low eight bytes are written.
        const __m128i words = _mm_packs_epi32(_mm256_castsi256_si128(whole), _mm256_extracti128_si256(whole, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(words, words));
    }
};

}  // namespace

constinit const LanczosKernels AVX2_LANCZOS_KERNELS = kernels_for<PairLanes>("avx2");
