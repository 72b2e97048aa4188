#include "viewer/pictures/png/png.h"

#include "tests/support/png_fixtures.h"
#include "tests/support/spng_reference.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Decoded {
    std::vector<std::uint8_t> rgba;
    PictureFailure failure;
};

Decoded ours(const fs::path& file)
{
    OpenedPng png = open_png(file);
    if (!png.decoder)
        return {{}, png.failure};
    Decoded decoded;
    const PngDecoder& decoder = *png.decoder;
    decoded.failure = png.decoder->for_each_row(
        [&](const std::uint8_t* row) { append_as_rgba(row, decoder.width(), decoder.channels(), decoded.rgba); });
    return decoded;
}

// `png` with its pixel data in chunks of 4 KiB and the last quarter of them left out.
QByteArray without_last_idats(const QByteArray& png)
{
    const QByteArray pieces = with_idat_in_pieces(png, 4096);
    std::vector<qsizetype> idats;
    for (qsizetype at = 8; at + 12 <= pieces.size();) {
        const auto length = qsizetype(std::uint8_t(pieces[at]) << 24 | std::uint8_t(pieces[at + 1]) << 16
                                      | std::uint8_t(pieces[at + 2]) << 8 | std::uint8_t(pieces[at + 3]));
        if (pieces.mid(at + 4, 4) == "IDAT")
            idats.push_back(at);
        at += 12 + length;
    }
    return pieces.left(idats[idats.size() * 3 / 4]) + pieces.right(12);
}

}  // namespace

// Rows are inflated on a thread of their own into a few windows used in turn: a picture of many
// windows comes out whole and in order, and one whose data breaks off late hands over every row
// before the break, then the failure.
TEST(PngInflateAhead, ManyWindowsComeInOrderAndALateFailureAfterTheirRows)
{
    const TempDir dir;
    const PngPicture picture = rgb_picture(3000, 300, [](int x, int y) {
        return Rgba{std::uint8_t(x * 7 + y), std::uint8_t(x * y / 64), std::uint8_t((x ^ y) * 3), 255};
    });
    const QByteArray png = png_bytes(picture);
    write_file(dir / "whole.png", png);
    write_file(dir / "broken.png", without_last_idats(png));
    const ReferencePixels theirs = spng_decode(reinterpret_cast<const std::uint8_t*>(png.constData()), std::size_t(png.size()));
    ASSERT_EQ(theirs.error, "");
    const Decoded whole = ours(dir / "whole.png");
    EXPECT_FALSE(whole.failure) << whole.failure.text();
    EXPECT_TRUE(whole.rgba == theirs.rgba);
    const Decoded broken = ours(dir / "broken.png");
    EXPECT_EQ(broken.failure.kind, PictureFailure::Kind::truncated) << broken.failure.text();
    ASSERT_GT(broken.rgba.size(), theirs.rgba.size() / 4) << "rows of the first windows";
    ASSERT_LT(broken.rgba.size(), theirs.rgba.size());
    EXPECT_TRUE(std::equal(broken.rgba.begin(), broken.rgba.end(), theirs.rgba.begin()));
}
