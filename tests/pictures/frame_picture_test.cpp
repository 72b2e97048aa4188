/*
 * Checks the steps between a PNG file and the picture on screen: decoding, choosing a whole
 * enlargement factor, blending over black and placing the result. The arithmetic is tested from
 * tables, the decoder on real files in a temporary folder. A decode gives either an RGBA image or
 * an error text, and the tests hold the decoder to refusing unsuitable files quickly, before their
 * content is read.
 */
#include "intro_player/pictures/frame_picture.h"

#include "tests/support/image_fixtures.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_support.h"

#include <QBuffer>
#include <QColor>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include <sys/stat.h>

namespace {

// Adding 127 before the division rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
// Alpha 255 returns the channel unchanged and alpha 0 gives 0.
int over_black(int channel, int alpha) { return (channel * alpha + 127) / 255; }

// The smaller of the two whole quotients decides: 1919 / 320 is 5, one pixel short of 6, although
// the height would allow 6. A frame wider than the area has quotient 0, which is raised to 1, so
// frames are not shrunk.
TEST(FramePicture, ScaleIsTheLargestWholeFactorThatFitsAndAtLeastOne)
{
    struct Case {
        QSize area;
        QSize frame;
        int scale;
    };
    const Case cases[] = {
        {{900, 520}, {320, 180}, 2},  {{900, 520}, {1000, 200}, 1}, {{1920, 1080}, {320, 180}, 6},
        {{1919, 1080}, {320, 180}, 5}, {{16, 16}, {4, 3}, 4},         {{900, 520}, {900, 520}, 1},
        {{100, 100}, {1, 1}, 100},    {{100, 30}, {10, 1}, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame_scale(c.area, c.frame), c.scale) << c.area.width() << "x" << c.area.height() << " "
                                                         << c.frame.width() << "x" << c.frame.height();
}

// The picture's size is divided by the pixel ratio and rounded up: 1280 / 1.5 = 853.3 becomes 854.
// The left edge is 450 − 426 = 24, so it does not come from half of 854, which would give 23.
TEST(FramePicture, GeometryCentresThePictureByItsLayoutSize)
{
    struct Case {
        QSize area;
        QSize picture;
        qreal ratio;
        QRect geometry;
    };
    const Case cases[] = {
        {{900, 520}, {640, 360}, 1, {130, 80, 640, 360}},     {{901, 521}, {519, 519}, 1, {191, 1, 519, 519}},
        {{16, 16}, {16, 12}, 1, {0, 2, 16, 12}},              {{900, 520}, {1280, 720}, 1.5, {24, 20, 854, 480}},
        {{901, 521}, {780, 780}, 1.5, {190, 0, 520, 520}},    {{901, 521}, {1041, 1041}, 2, {190, 0, 521, 521}},
        {{600, 400}, {1000, 100}, 1.5, {-33, 167, 667, 67}},  {{900, 520}, {1600, 900}, 2, {50, 35, 800, 450}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture_geometry(c.area, c.picture, c.ratio), c.geometry)
            << c.picture.width() << "x" << c.picture.height() << " at " << c.ratio;
    }
}

TEST(FramePicture, EnlargingCopiesEachPixelOverBlackExactly)
{
    const QColor colours[] = {
        QColor(200, 100, 50, 128), QColor(255, 255, 255, 1), QColor(10, 20, 30, 0),
        QColor(1, 2, 3, 255),      QColor(255, 128, 77, 254), QColor(99, 180, 255, 127),
    };
    QImage source(3, 2, QImage::Format_RGBA8888);
    for (int i = 0; i < 6; ++i)
        source.setPixelColor(i % 3, i / 3, colours[i]);
    const int scale = 3;
    const QImage big = enlarge_over_black(source, scale);
    ASSERT_EQ(big.size(), QSize(9, 6));
    for (int y = 0; y < big.height(); ++y) {
        for (int x = 0; x < big.width(); ++x) {
            // Maps an enlarged pixel back to its source by whole division: (7, 4) lies in column 2
            // of row 1, which is colour 5.
            const QColor c = colours[(y / scale) * 3 + x / scale];
            const QRgb expected = qRgb(over_black(c.red(), c.alpha()), over_black(c.green(), c.alpha()),
                                       over_black(c.blue(), c.alpha()));
            EXPECT_EQ(big.pixel(x, y), expected) << x << "," << y;
        }
    }
}

// Writing into memory that another image still holds would change the picture on screen, so the
// buffer is reused only when its size and format fit and it has no other holder.
TEST(FramePicture, EnlargingReusesOnlyMemoryThatNoOneElseHolds)
{
    const QImage source = solid_image(2, 1, QColor(9, 8, 7));
    const QImage shown(4, 2, QImage::Format_RGB32);
    struct Case {
        const char* what;
        QImage reuse;
        bool reused;
    };
    // Putting `shown` into the second case shares its memory and does not copy it, which makes
    // that buffer one with two holders. The array is not const because its images are moved out
    // below.
    Case cases[] = {
        {"free and of the right size", QImage(4, 2, QImage::Format_RGB32), true},
        {"still shown elsewhere", shown, false},
        {"of another size", QImage(4, 3, QImage::Format_RGB32), false},
        {"of another format", QImage(4, 2, QImage::Format_ARGB32), false},
    };
    for (Case& c : cases) {
        // bits() would detach a shared image and give it new memory; constBits() reports the
        // address as it is.
        const uchar* memory = c.reuse.constBits();
        const QImage before = shown.copy();
        // The move matters: passing a copy would leave the case as a second holder, and even the
        // first buffer could not be reused.
        const QImage big = enlarge_over_black(source, 2, std::move(c.reuse));
        EXPECT_EQ(big.constBits() == memory, c.reused) << c.what;
        EXPECT_EQ(big.pixel(3, 1), qRgb(9, 8, 7)) << c.what;
        EXPECT_EQ(shown, before) << c.what;
    }
}

// Whatever the PNG's colour type and depth, the result has one format, so code behind the decoder
// has one layout to deal with. At 16 bits the channel value 128 is stored as 128 × 257 and must
// come back as 128.
TEST(FramePicture, DecodesEveryKindOfPngToRgba)
{
    struct Case {
        const char* what;
        QImage image;
        QColor expected;
    };
    QImage grey(2, 2, QImage::Format_Grayscale8);
    grey.fill(qRgb(90, 90, 90));
    QImage deep(2, 2, QImage::Format_RGBA64);
    deep.fill(QColor(255, 0, 128, 255));
    QImage indexed = solid_image(2, 2, QColor(0, 255, 0)).convertToFormat(QImage::Format_Indexed8);
    const Case cases[] = {
        {"RGBA with alpha", solid_image(2, 2, QColor(10, 20, 30, 40)), QColor(10, 20, 30, 40)},
        {"opaque RGB", solid_image(2, 2, QColor(10, 20, 30)).convertToFormat(QImage::Format_RGB888),
         QColor(10, 20, 30)},
        {"grey", grey, QColor(90, 90, 90)},
        {"16 bits per channel", deep, QColor(255, 0, 128)},
        {"palette", indexed, QColor(0, 255, 0)},
    };
    for (const Case& c : cases) {
        TempDir dir;
        write_png(dir / "f.png", c.image);
        const FrameDecode decoded = decode_frame(dir / "f.png");
        ASSERT_TRUE(decoded.rgba) << c.what << ": " << decoded.error.toStdString();
        EXPECT_EQ(decoded.rgba->format(), QImage::Format_RGBA8888) << c.what;
        EXPECT_EQ(decoded.rgba->size(), QSize(2, 2)) << c.what;
        EXPECT_EQ(decoded.rgba->pixelColor(1, 1), c.expected) << c.what;
    }
}

// The byte E9 followed by a dot is not valid UTF-8, so the path would not survive a trip through a
// QString. The picture is encoded in memory and written as bytes for the same reason.
TEST(FramePicture, NameThatIsNotUtf8StillOpens)
{
    TempDir dir;
    const std::filesystem::path path = dir / "caf\xE9.png";
    write_file(path, [] {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        solid_image(1, 1, QColor(1, 2, 3)).save(&buffer, "PNG");
        return png;
    }());
    const FrameDecode decoded = decode_frame(path);
    ASSERT_TRUE(decoded.rgba) << decoded.error.toStdString();
    EXPECT_EQ(decoded.rgba->pixelColor(0, 0), QColor(1, 2, 3));
}

TEST(FramePicture, FailureCarriesItsDescriptionOnOneLine)
{
    TempDir dir;
    // This file stops inside the PNG signature, while the next one has the signature whole but no
    // valid data after it.
    write_file(dir / "broken.png", "\x89PNG\r\n");
    write_file(dir / "damaged.png", "\x89PNG\r\n\x1a\n damaged");
    std::filesystem::create_directory(dir / "folder.png");
    for (const char* name : {"broken.png", "damaged.png", "folder.png", "absent.png"}) {
        const FrameDecode decoded = decode_frame(dir / name);
        EXPECT_FALSE(decoded.rgba) << name;
        EXPECT_FALSE(decoded.error.isEmpty()) << name;
        EXPECT_FALSE(decoded.error.contains(QLatin1Char('\n'))) << name;
    }
}

// Reading the first two would wait for a writer that never comes, the third would never end.
TEST(FramePicture, AFifoALinkToStandardInputOrADeviceIsRefusedAtOnce)
{
    TempDir dir;
    ASSERT_EQ(mkfifo((dir / "fifo.png").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/stdin", dir / "stdin.png");
    std::filesystem::create_symlink("/dev/zero", dir / "zero.png");
    // Links are followed, so it is the target's type that counts.
    for (const char* name : {"fifo.png", "stdin.png", "zero.png"})
        EXPECT_FALSE(decode_frame(dir / name).rgba) << name;
    // The link to standard input is left out because its target depends on how the tests are run:
    // a terminal, a pipe or a regular file. Its error text can therefore differ.
    for (const char* name : {"fifo.png", "zero.png"})
        EXPECT_EQ(decode_frame(dir / name).error, QStringLiteral("not a regular file")) << name;
}

// A small picture whose file is made `size` bytes long by zeros after its end.
void write_padded_png(const std::filesystem::path& path, std::uintmax_t size)
{
    // A PNG ends at its own end marker, so the zeros behind it do not stop it from being decoded.
    // Growing the file this way need not take up disk space.
    write_png(path, solid_image(2, 2, QColor(1, 2, 3)));
    std::filesystem::resize_file(path, size);
}

QString larger_than(std::uint64_t bytes)
{
    return QStringLiteral("larger than ") + QString::fromStdString(mib_text(bytes));
}

// The file size and the decoded size are bounded separately, and a value exactly at a bound is
// still accepted. The error text shows which bound was hit.
TEST(FramePicture, AFrameOverEitherBoundIsRefusedWithTheBoundNamed)
{
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        QString refusal;  // empty: decoded
    };
    const QString too_large_file = larger_than(MAX_FRAME_FILE_BYTES);
    const int decoded_side = 2048;
    // Four bytes per pixel and 2048 rows make a column 8192 bytes, so one column more is enough to
    // go over the bound. A picture of one colour compresses well, which keeps the file itself
    // under the other bound.
    const auto width_at_decoded_bound = int(MAX_FRAME_DECODED_BYTES / 4 / decoded_side);
    const Case cases[] = {
        {"a file at the bound", [](const auto& p) { write_padded_png(p, MAX_FRAME_FILE_BYTES); }, {}},
        {"one byte over it", [](const auto& p) { write_padded_png(p, MAX_FRAME_FILE_BYTES + 1); }, too_large_file},
        // Read whole, it would take all the memory there is; it must be refused by its size.
        {"64 GiB, sparse", [](const auto& p) { write_padded_png(p, std::uintmax_t(64) << 30); }, too_large_file},
        {"decoded at the bound",
         [&](const auto& p) { write_png(p, solid_image(width_at_decoded_bound, decoded_side, Qt::red)); }, {}},
        {"decoded one column over it",
         [&](const auto& p) { write_png(p, solid_image(width_at_decoded_bound + 1, decoded_side, Qt::red)); },
         larger_than(MAX_FRAME_DECODED_BYTES) + QStringLiteral(" once decoded")},
    };
    for (const Case& c : cases) {
        TempDir dir;
        c.make(dir / "frame.png");
        const FrameDecode decoded = decode_frame(dir / "frame.png");
        // An image is present exactly when the expected error is empty, so a result with both or
        // with neither fails here or on the next line.
        EXPECT_EQ(decoded.rgba.has_value(), c.refusal.isEmpty()) << c.what;
        EXPECT_EQ(decoded.error, c.refusal) << c.what;
    }
}

}  // namespace
