/*
 * Encodes PNG pictures through libspng, either into memory or straight into an open file. Both
 * routes create a configured context, choose the destination, set the header chunks and then feed
 * the rows, and libspng needs that order because output starts with the pixels. Pixel data comes
 * from the caller's row function, called from top to bottom. Failures that are checked become
 * exceptions, and the context is released on the way out.
 */
#include "tests/support/png_writer.h"

#include <spng.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Lets unique_ptr free the context even when a failed check throws halfway through an encoding.
struct ContextRelease {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextRelease>;

void check(int status, const char* what)
{
    if (status != 0)
        throw std::runtime_error(std::string("libspng ") + what + ": " + spng_strerror(status));
}

void set_chunks(spng_ctx* context, const PngFormat& format)
{
    spng_ihdr ihdr{format.width, format.height, std::uint8_t(format.bit_depth), std::uint8_t(format.colour_type), 0, 0,
                   std::uint8_t(format.interlaced ? 1 : 0)};
    check(spng_set_ihdr(context, &ihdr), "IHDR");
    // The entries array of libspng has a fixed size of 256, so a palette must not be longer than
    // that.
    if (!format.palette.empty()) {
        spng_plte plte{};
        plte.n_entries = std::uint32_t(format.palette.size());
        for (std::size_t i = 0; i < format.palette.size(); ++i)
            plte.entries[i] = {format.palette[i][0], format.palette[i][1], format.palette[i][2], 255};
        check(spng_set_plte(context, &plte), "PLTE");
    }
    spng_trns trns{};
    if (format.palette_alphas) {
        trns.n_type3_entries = std::uint32_t(format.palette_alphas->size());
        std::copy(format.palette_alphas->begin(), format.palette_alphas->end(), trns.type3_alpha);
    }
    // Grey uses only the first field and RGB the other three. Filling all four from one key serves
    // both, as the colour type decides which of them are written.
    if (format.colour_key) {
        trns.gray = (*format.colour_key)[0];
        trns.red = (*format.colour_key)[0];
        trns.green = (*format.colour_key)[1];
        trns.blue = (*format.colour_key)[2];
    }
    // Without alphas or a key no tRNS is set, so the picture stays free of that chunk.
    if (format.palette_alphas || format.colour_key)
        check(spng_set_trns(context, &trns), "tRNS");
}

// Rows go to the encoder one at a time; an interlaced picture is laid out whole first, as the
// encoder takes it pass by pass.
void encode_rows(spng_ctx* context, const PngFormat& format, const PngRowWriter& row)
{
    const std::size_t row_bytes = png_row_bytes(format);
    if (format.interlaced) {
        std::vector<std::uint8_t> whole(row_bytes * format.height);
        for (std::uint32_t y = 0; y < format.height; ++y)
            row(y, whole.data() + y * row_bytes);
        check(spng_encode_image(context, whole.data(), whole.size(), SPNG_FMT_RAW, SPNG_ENCODE_FINALIZE), "image");
        return;
    }
    // No pixels are passed yet: this call only starts progressive encoding. The finalize flag has
    // the end of the file written once the last row is in.
    check(spng_encode_image(context, nullptr, 0, SPNG_FMT_RAW, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE),
          "start");
    std::vector<std::uint8_t> buffer(row_bytes);
    for (std::uint32_t y = 0; y < format.height; ++y) {
        row(y, buffer.data());
        const int status = spng_encode_row(context, buffer.data(), buffer.size());
        // The last row is answered with SPNG_EOI, which is not zero and would otherwise be thrown
        // as an error.
        if (status != SPNG_EOI)
            check(status, "row");
    }
}

Context encoder(PngEncoding encoding)
{
    Context context(spng_ctx_new(SPNG_CTX_ENCODER));
    spng_set_option(context.get(), SPNG_IMG_COMPRESSION_LEVEL, encoding.compression_level);
    spng_set_option(context.get(), SPNG_FILTER_CHOICE,
                    encoding.adaptive_filters ? SPNG_FILTER_CHOICE_ALL : SPNG_DISABLE_FILTERING);
    return context;
}

void encode(spng_ctx* context, const PngFormat& format, const PngRowWriter& row)
{
    set_chunks(context, format);
    encode_rows(context, format, row);
}

}  // namespace

int png_channels(int colour_type)
{
    // Indexed by colour type, which must be from 0 to 6. Types 1 and 5 do not exist in PNG and
    // give 0.
    const int per_type[] = {1, 0, 3, 1, 2, 0, 4};
    return per_type[colour_type];
}

std::size_t png_row_bytes(const PngFormat& format)
{
    // Rows end on a whole byte, so the bits are rounded up: 5 pixels of 1-bit grey give (5 + 7) /
    // 8 = 1 byte, and 9 pixels give 2.
    return (std::size_t(format.width) * std::size_t(png_channels(format.colour_type) * format.bit_depth) + 7) / 8;
}

QByteArray encode_png(const PngFormat& format, const PngRowWriter& row, PngEncoding encoding)
{
    const Context context = encoder(encoding);
    // The destination must be set before any encoding starts.
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    encode(context.get(), format, row);
    int error = 0;
    std::size_t length = 0;
    // Ownership of the buffer passes to the caller, so it is copied into the QByteArray and then
    // freed with std::free.
    void* bytes = spng_get_png_buffer(context.get(), &length, &error);
    check(error, "buffer");
    QByteArray png(static_cast<const char*>(bytes), qsizetype(length));
    std::free(bytes);
    return png;
}

// Straight to the file, so that a giant picture's encoded bytes are never held either.
void write_png(const std::filesystem::path& file, const PngFormat& format, const PngRowWriter& row,
               PngEncoding encoding)
{
    // Declared before the context, so that the file is still open while the context is freed.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(file.c_str(), "wb"), &std::fclose);
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
    const Context context = encoder(encoding);
    check(spng_set_png_file(context.get(), out.get()), "file");
    encode(context.get(), format, row);
}
