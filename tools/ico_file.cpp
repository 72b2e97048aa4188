/*
 * Packs square pictures into the bytes of one icon file: a header, a directory with one entry per
 * picture, then the picture data. The data is encoded first, because each directory entry states
 * the length and position of its block. Directory and data follow the order of the input, and
 * numbers are written low byte first.
 */
#include "tools/ico_file.h"

#include <QBuffer>

#include <cstdint>
#include <stdexcept>

namespace {

constexpr int kLargest = 256;
constexpr int kHeaderBytes = 6;
constexpr int kEntryBytes = 16;
constexpr int kBitmapHeaderBytes = 40;

void put16(QByteArray& out, std::uint32_t value)
{
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
}

void put32(QByteArray& out, std::uint32_t value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

QByteArray png_entry(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A bitmap entry: its header gives twice the height, for the colour rows and the mask rows, both
// bottom-up. The mask marks the fully transparent pixels for readers that ignore alpha.
QByteArray bitmap_entry(const QImage& image)
{
    const int size = image.width();
    // Mask rows hold one bit per pixel, padded to four bytes: 48 pixels need 6 bytes and take (48
    // + 31) / 32 * 4 = 8.
    const int mask_row_bytes = (size + 31) / 32 * 4;
    QByteArray out;
    put32(out, kBitmapHeaderBytes);
    put32(out, size);
    put32(out, 2 * size);
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, size * size * 4 + mask_row_bytes * size);
    for (int unused = 0; unused < 4; ++unused)
        put32(out, 0);
    // A pixel is 0xAARRGGBB, so writing it low byte first gives the order B, G, R, A that the
    // bitmap needs.
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x)
            put32(out, image.pixel(x, y));
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(mask_row_bytes, '\0');
        for (int x = 0; x < size; ++x) {
            // The leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1.
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}

} // namespace

QByteArray ico_file(const std::vector<QImage>& images)
{
    std::vector<QByteArray> entries;
    for (const QImage& image : images) {
        if (image.width() != image.height() || image.width() < 1 || image.width() > kLargest)
            throw std::invalid_argument("an icon image is a square of 1 to 256 pixels");
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        entries.push_back(argb.width() == kLargest ? png_entry(argb) : bitmap_entry(argb));
    }
    QByteArray out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<std::uint32_t>(images.size()));
    // Offsets count from the start of the file. With sizes 16 and 32 the first block starts at 6 +
    // 2 * 16 = 38; it takes 40 + 1024 + 64 = 1128 bytes, so the second starts at 1166.
    std::uint32_t offset = kHeaderBytes + kEntryBytes * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // A width or height of 256 is written as 0.
        const int size = images[i].width() % kLargest;
        out.append(static_cast<char>(size));
        out.append(static_cast<char>(size));
        put16(out, 0);
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<std::uint32_t>(entries[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(entries[i].size());
    }
    for (const QByteArray& entry : entries)
        out.append(entry);
    return out;
}
