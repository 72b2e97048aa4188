/*
 * Builds PNG files for tests in two ways. Pictures described by a function of position are packed
 * row by row into the layout of their format and given to the encoder through a callback. Other
 * files are put together from chunks, each with its length and checksum, or made by adding chunks
 * to a finished file or dividing its image data anew.
 */
#include "tests/support/png_fixtures.h"

#include <algorithm>
#include <vector>

namespace {

// The signature takes 8 bytes, a chunk's length, type and checksum 12, and the IHDR fields 13, so
// the next chunk starts at byte 33.
constexpr int SIGNATURE_AND_IHDR_BYTES = 8 + 12 + 13;

std::uint32_t crc32_of(const QByteArray& bytes)
{
    std::uint32_t crc = 0xffffffffu;
    for (const char c : bytes) {
        // Without the cast, a char that is signed would spread its sign bit over the upper bytes
        // of the checksum.
        crc ^= std::uint8_t(c);
        // Subtracting the low bit from 0 gives a mask of all ones or all zeros, so the polynomial
        // is applied only when that bit is set.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray big_endian(std::uint32_t value)
{
    const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return QByteArray(bytes, sizeof bytes);
}

// Packs the samples of row `y`, most significant bits first, 16-bit ones big-endian.
void pack_row(const PngPicture& picture, std::uint32_t y, std::uint8_t* row)
{
    const PngFormat& format = picture.format;
    const int count = png_channels(format.colour_type);
    // Narrow samples are added with OR below, so the row must start at zero; this also clears the
    // unused bits at its end.
    std::fill_n(row, png_row_bytes(format), 0);
    std::size_t bit = 0;
    for (std::uint32_t x = 0; x < format.width; ++x)
        for (int c = 0; c < count; ++c, bit += std::size_t(format.bit_depth)) {
            const std::uint16_t sample = picture.samples(x, y, c);
            if (format.bit_depth == 16) {
                row[bit / 8] = std::uint8_t(sample >> 8);
                row[bit / 8 + 1] = std::uint8_t(sample);
            } else {
                // At 2 bits a sample, the third starts at bit 4 and is shifted left by 8 - 2 - 4 =
                // 2. A sample too large for its depth would spill into its neighbour's bits.
                row[bit / 8] |= std::uint8_t(sample << (8 - format.bit_depth - int(bit % 8)));
            }
        }
}

PngPicture eight_bit(int width, int height, int colour_type, const PixelPattern& pattern)
{
    const bool grey = colour_type == 0;
    // The pattern is captured by copy because the returned picture calls it after this function
    // has ended.
    return {{std::uint32_t(width), std::uint32_t(height), colour_type, 8, false, {}, {}, {}},
            [pattern, grey](std::uint32_t x, std::uint32_t y, int c) {
                return std::uint16_t(pattern(int(x), int(y))[grey ? 0 : std::size_t(c)]);
            }};
}

}  // namespace

PngPicture rgba_picture(int width, int height, const PixelPattern& pattern) { return eight_bit(width, height, 6, pattern); }
PngPicture rgb_picture(int width, int height, const PixelPattern& pattern) { return eight_bit(width, height, 2, pattern); }
PngPicture grey_picture(int width, int height, const PixelPattern& pattern) { return eight_bit(width, height, 0, pattern); }

QByteArray png_bytes(const PngPicture& picture, PngEncoding encoding)
{
    return encode_png(picture.format, [&](std::uint32_t y, std::uint8_t* row) { pack_row(picture, y, row); }, encoding);
}

void save_png(const PngPicture& picture, const std::filesystem::path& file, PngEncoding encoding)
{
    write_png(file, picture.format, [&](std::uint32_t y, std::uint8_t* row) { pack_row(picture, y, row); }, encoding);
}

QImage premultiplied_pixels(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

QByteArray png_chunk(const char* type, const QByteArray& data)
{
    // The checksum covers the type and the data but not the length, so these two are joined first.
    const QByteArray typed = QByteArray(type) + data;
    return big_endian(std::uint32_t(data.size())) + typed + big_endian(crc32_of(typed));
}

QByteArray png_head(std::uint32_t width, std::uint32_t height, int bit_depth, int colour_type, bool interlaced)
{
    // After depth and colour type come the compression and filter methods, both 0, then
    // interlacing. The size must be passed on, as these zeros would end a C string.
    const char format[] = {char(bit_depth), char(colour_type), 0, 0, char(interlaced ? 1 : 0)};
    const QByteArray fields = big_endian(width) + big_endian(height) + QByteArray(format, sizeof format);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", fields);
}

QByteArray header_only_png(std::uint32_t width, std::uint32_t height, int bit_depth, int colour_type, bool interlaced)
{
    // The four bytes skipped are the length that qCompress puts in front, which PNG data does not
    // have. No rows are stored, so a huge width and height cost nothing here.
    return png_head(width, height, bit_depth, colour_type, interlaced) + png_chunk("IDAT", qCompress(QByteArray()).mid(4))
           + png_chunk("IEND", {});
}

QByteArray with_chunks_after_header(const QByteArray& png, const QByteArray& chunks)
{
    return png.left(SIGNATURE_AND_IHDR_BYTES) + chunks + png.mid(SIGNATURE_AND_IHDR_BYTES);
}

// Joins the data of the consecutive IDAT chunks and cuts it into new ones, which leaves the
// compressed stream itself unchanged. With 10 bytes and pieces of 4, the chunks hold 4, 4 and 2
// bytes; an `empty_every` of 2 adds an empty chunk after the second, and 0 adds none. `piece` must
// be at least 1 and the file must contain an IDAT chunk.
QByteArray with_idat_in_pieces(const QByteArray& png, int piece, int empty_every)
{
    const auto length_at = [&](qsizetype at) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(png.constData()) + at;
        return qsizetype(std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3]);
    };
    // The search finds the chunk's type, and the chunk begins with its length four bytes earlier.
    const qsizetype first = png.indexOf("IDAT") - 4;
    QByteArray data;
    qsizetype rest = first;
    // A chunk is 12 bytes longer than its data. The loop leaves `rest` at the first chunk that is
    // not an IDAT, from where the file is copied unchanged.
    for (; png.mid(rest + 4, 4) == "IDAT"; rest += 12 + length_at(rest))
        data += png.mid(rest + 8, length_at(rest));
    QByteArray split = png.left(first);
    split.reserve(png.size() + data.size() / piece * 12);
    for (qsizetype at = 0, n = 1; at < data.size(); at += piece, ++n)
        split += png_chunk("IDAT", data.mid(at, piece)) + (empty_every && n % empty_every == 0 ? png_chunk("IDAT", {}) : QByteArray());
    return split + png.mid(rest);
}
