#include "viewer/pictures/lanczos_shrink.h"

#include <algorithm>
#include <array>
#include <new>

// Pixels are four floats (B, G, R, A) side by side, and every inner loop handles one pixel's four
// channels together, which the compiler turns into single vector operations.

namespace {

constexpr int CHANNELS = 4;

// alpha / 255 for every alpha level, with 255 giving exactly 1 so opaque pixels pass unchanged.
const std::array<float, 256>& alpha_scales()
{
    static const std::array<float, 256> scales = [] {
        std::array<float, 256> s{};
        for (int a = 0; a < 256; ++a)
            s[std::size_t(a)] = float(a / 255.0);
        return s;
    }();
    return scales;
}

void set_pixel(float* out, float b, float g, float r, float a)
{
    out[0] = b;
    out[1] = g;
    out[2] = r;
    out[3] = a;
}

template <int BANDS>
std::uint8_t widen_pixels(const std::uint8_t* in, int width, float* __restrict out)
{
    const std::array<float, 256>& scale = alpha_scales();
    std::uint8_t lowest = 255;
    for (int x = 0; x < width; ++x, in += BANDS, out += CHANNELS) {
        if constexpr (BANDS == 1)
            set_pixel(out, in[0], in[0], in[0], 255.0f);
        if constexpr (BANDS == 2) {
            const float grey = in[0] * scale[in[1]];
            set_pixel(out, grey, grey, grey, in[1]);
        }
        if constexpr (BANDS == 3)
            set_pixel(out, in[2], in[1], in[0], 255.0f);
        if constexpr (BANDS == 4) {
            const float s = scale[in[3]];
            set_pixel(out, in[2] * s, in[1] * s, in[0] * s, in[3]);
        }
        if constexpr (BANDS % 2 == 0)
            lowest = std::min(lowest, in[BANDS - 1]);
    }
    return lowest;
}

// Returns the lowest alpha in the row (255 without an alpha band).
std::uint8_t widen_row(const std::uint8_t* in, int width, int bands, float* out)
{
    switch (bands) {
    case 1: return widen_pixels<1>(in, width, out);
    case 2: return widen_pixels<2>(in, width, out);
    case 3: return widen_pixels<3>(in, width, out);
    default: return widen_pixels<4>(in, width, out);
    }
}

// Two running sums over alternate taps, so that each addition need not wait for the one before.
void narrow_row(const float* __restrict in, const LanczosTapTable& taps, int width, float* __restrict out)
{
    for (int x = 0; x < width; ++x, out += CHANNELS) {
        const float* w = taps.weights(x);
        const float* px = in + std::size_t(taps.first(x)) * CHANNELS;
        const int count = taps.count(x);
        float even[CHANNELS] = {}, odd[CHANNELS] = {};
        int k = 0;
        for (; k + 1 < count; k += 2, px += 2 * CHANNELS, w += 2 * CHANNELS)
            for (int c = 0; c < CHANNELS; ++c) {
                even[c] += w[c] * px[c];
                odd[c] += w[CHANNELS + c] * px[CHANNELS + c];
            }
        if (k < count)
            for (int c = 0; c < CHANNELS; ++c)
                even[c] += w[c] * px[c];
        for (int c = 0; c < CHANNELS; ++c)
            out[c] = even[c] + odd[c];
    }
}

// Sums `PIXELS` neighbouring pixels of the held rows in registers, each weight loaded once for all of them.
template <int PIXELS>
void sum_down(const std::vector<const float*>& rows, const std::vector<float>& weights, std::size_t at, float* out)
{
    float sum[PIXELS * CHANNELS] = {};
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const float w = weights[k];
        const float* row = rows[k] + at;
        for (int i = 0; i < PIXELS * CHANNELS; ++i)
            sum[i] += w * row[i];
    }
    for (int i = 0; i < PIXELS * CHANNELS; ++i)
        out[i] = sum[i];
}

// Rounds half up and clamps to 8 bits; a colour never exceeds its alpha, as premultiplied pixels require.
void round_row(const float* sum, int width, std::uint8_t* out)
{
    for (int x = 0; x < width; ++x, sum += CHANNELS, out += CHANNELS) {
        const auto alpha = std::uint8_t(std::clamp(sum[3] + 0.5f, 0.0f, 255.0f));
        const float top = alpha + 0.5f;
        for (int c = 0; c < 3; ++c)
            out[c] = std::uint8_t(std::clamp(sum[c] + 0.5f, 0.0f, top));
        out[3] = alpha;
    }
}

QImage blank_result(QSize target, int bands)
{
    QImage image(target, bands % 2 == 0 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        throw std::bad_alloc();
    return image;
}

}  // namespace

LanczosShrink::LanczosShrink(QSize source, int bands, QSize target)
    : source_(source),
      bands_(bands),
      across_(source.width(), target.width(), CHANNELS),
      ring_rows_(std::min(source.height(), max_lanczos3_taps(source.height(), target.height()))),
      wide_row_(std::size_t(source.width()) * CHANNELS),
      ring_(std::size_t(ring_rows_) * std::size_t(target.width()) * CHANNELS),
      sum_row_(std::size_t(target.width()) * CHANNELS),
      next_down_(lanczos3_taps(0, source.height(), target.height())),
      result_(blank_result(target, bands))
{
}

void LanczosShrink::add_row(const std::uint8_t* samples)
{
    lowest_alpha_ = std::min(lowest_alpha_, widen_row(samples, source_.width(), bands_, wide_row_.data()));
    const std::size_t slot = std::size_t(rows_added_ % ring_rows_);
    narrow_row(wide_row_.data(), across_, result_.width(), ring_.data() + slot * sum_row_.size());
    ++rows_added_;
    emit_ready_rows();
}

void LanczosShrink::emit_ready_rows()
{
    while (rows_emitted_ < result_.height()
           && next_down_.first + int(next_down_.weights.size()) <= rows_added_) {
        emit_row(next_down_);
        if (++rows_emitted_ < result_.height())
            next_down_ = lanczos3_taps(rows_emitted_, source_.height(), result_.height());
    }
}

void LanczosShrink::emit_row(const LanczosTaps& down)
{
    held_rows_.clear();
    for (std::size_t k = 0; k < down.weights.size(); ++k)
        held_rows_.push_back(ring_.data() + std::size_t((down.first + int(k)) % ring_rows_) * sum_row_.size());
    constexpr std::size_t BLOCK = 4 * CHANNELS;
    std::size_t at = 0;
    for (; at + BLOCK <= sum_row_.size(); at += BLOCK)
        sum_down<4>(held_rows_, down.weights, at, sum_row_.data() + at);
    for (; at < sum_row_.size(); at += CHANNELS)
        sum_down<1>(held_rows_, down.weights, at, sum_row_.data() + at);
    round_row(sum_row_.data(), result_.width(), result_.scanLine(rows_emitted_));
}

QImage LanczosShrink::take_result()
{
    // Every alpha sample was 255: the same pixels, shown as the opaque image they are.
    if (result_.hasAlphaChannel() && lowest_alpha_ == 255)
        result_.reinterpretAsFormat(QImage::Format_RGB32);
    return std::move(result_);
}
