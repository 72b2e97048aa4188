#include "tests/support/png_fixtures.h"

#include <vector>

using vips::VImage;

namespace {

constexpr int SIGNATURE_AND_IHDR_BYTES = 8 + 12 + 13;

std::uint32_t crc32_of(const QByteArray& bytes)
{
    std::uint32_t crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= std::uint8_t(c);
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

}  // namespace

VImage rgba_picture(int width, int height, const PixelPattern& pattern)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (std::uint8_t sample : pattern(x, y))
                bytes.push_back(sample);
    return VImage::new_from_memory(bytes.data(), bytes.size(), width, height, 4, VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .copy_memory();
}

void save_png(const VImage& picture, const std::filesystem::path& file, vips::VOption* options)
{
    picture.pngsave(file.c_str(), options);
}

QImage premultiplied_pixels(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

QByteArray png_chunk(const char* type, const QByteArray& data)
{
    const QByteArray typed = QByteArray(type) + data;
    return big_endian(std::uint32_t(data.size())) + typed + big_endian(crc32_of(typed));
}

QByteArray png_head(std::uint32_t width, std::uint32_t height, int bit_depth, int colour_type, bool interlaced)
{
    const char format[] = {char(bit_depth), char(colour_type), 0, 0, char(interlaced ? 1 : 0)};
    const QByteArray fields = big_endian(width) + big_endian(height) + QByteArray(format, sizeof format);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", fields);
}

QByteArray header_only_png(std::uint32_t width, std::uint32_t height, int bit_depth, int colour_type, bool interlaced)
{
    return png_head(width, height, bit_depth, colour_type, interlaced) + png_chunk("IDAT", qCompress(QByteArray()).mid(4))
           + png_chunk("IEND", {});
}

QByteArray with_chunks_after_header(const QByteArray& png, const QByteArray& chunks)
{
    return png.left(SIGNATURE_AND_IHDR_BYTES) + chunks + png.mid(SIGNATURE_AND_IHDR_BYTES);
}
