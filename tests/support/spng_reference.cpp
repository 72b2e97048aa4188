/*
 * Decodes a PNG held in memory with libspng, giving the tests 8-bit RGBA to compare with. The
 * header is read first, as it decides the output format and the buffer size; 16-bit pictures are
 * then brought down with the viewer's own to_8bit. A failing step returns a zero-sized result that
 * carries only an error text. A separate helper widens rows of fewer channels to the same RGBA
 * layout.
 */
#include "tests/support/spng_reference.h"

#include "viewer/pictures/png/png_rows.h"

#include <spng.h>

#include <cstring>
#include <memory>

namespace {

struct ContextRelease {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

// Any page of the tests and benchmarks fits; a header claiming more is not decoded.
constexpr std::size_t MAX_DECODED_BYTES = 512u << 20;

// A refusal keeps the first failure libspng reported.
ReferencePixels refused(int status) { return {0, 0, {}, spng_strerror(status)}; }

std::vector<std::uint8_t> reduced(const std::vector<std::uint8_t>& wide)
{
    // Two bytes make one sample; memcpy reads them in the machine's byte order, as SPNG_FMT_RGBA16
    // stores them.
    std::vector<std::uint8_t> narrow(wide.size() / 2);
    for (std::size_t i = 0; i < narrow.size(); ++i) {
        std::uint16_t sample = 0;
        std::memcpy(&sample, wide.data() + 2 * i, 2);
        narrow[i] = to_8bit(sample);
    }
    return narrow;
}

}  // namespace

ReferencePixels spng_decode(const std::uint8_t* png, std::size_t length)
{
    const std::unique_ptr<spng_ctx, ContextRelease> context(spng_ctx_new(0));
    spng_ctx* ctx = context.get();
    // Ancillary chunks that fail their CRC are left out, as our decoder leaves them.
    spng_set_crc_action(ctx, SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
    spng_set_png_buffer(ctx, png, length);
    spng_ihdr ihdr{};
    if (const int status = spng_get_ihdr(ctx, &ihdr); status != 0)
        return refused(status);
    const int format = ihdr.bit_depth == 16 ? SPNG_FMT_RGBA16 : SPNG_FMT_RGBA8;
    std::size_t size = 0;
    if (const int status = spng_decoded_image_size(ctx, format, &size); status != 0)
        return refused(status);
    // Checked before the buffer is allocated: at 4 bytes a pixel, 8-bit output stops at
    // 134,217,728 pixels, 16-bit output at half that.
    if (size > MAX_DECODED_BYTES)
        return {0, 0, {}, "too large for the reference"};
    std::vector<std::uint8_t> pixels(size);
    // Without SPNG_DECODE_TRNS, transparency given by a tRNS chunk would come out opaque.
    if (const int status = spng_decode_image(ctx, pixels.data(), size, format, SPNG_DECODE_TRNS); status != 0)
        return refused(status);
    return {ihdr.width, ihdr.height, ihdr.bit_depth == 16 ? reduced(pixels) : std::move(pixels), {}};
}

void append_as_rgba(const std::uint8_t* samples, std::size_t pixels, int channels, std::vector<std::uint8_t>& rgba)
{
    // Even channel counts end in alpha: the two samples 90, 40 become 90, 90, 90, 40, while a lone
    // 90 becomes 90, 90, 90, 255.
    const bool grey = channels < 3, alpha = channels % 2 == 0;
    for (std::size_t p = 0; p < pixels; ++p, samples += channels) {
        const std::uint8_t red = samples[0];
        rgba.insert(rgba.end(), {red, grey ? red : samples[1], grey ? red : samples[2], alpha ? samples[channels - 1] : std::uint8_t(255)});
    }
}
