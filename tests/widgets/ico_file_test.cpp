#include "tools/ico_file.h"

#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// A square whose pixels all differ, with a fully transparent corner and a half-transparent band,
// so that a swapped channel, a flipped row order or a lost alpha shows.
QImage pattern(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int alpha = x < size / 4 && y < size / 4 ? 0 : (y % 3 == 0 ? 128 : 255);
            image.setPixel(x, y, qRgba(x * 255 / size, y * 255 / size, (x + y) % 256, alpha));
        }
    }
    return image;
}

// Qt's own icon reader, as the oracle: every image read back, in file order, premultiplied, as the
// reader rounds half-transparent colours through that form.
std::vector<QImage> read_back(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    std::vector<QImage> images;
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        images.push_back(reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    return images;
}

struct IcoCase {
    const char* name;
    std::vector<int> sizes;
};

class IcoFileTest : public ::testing::TestWithParam<IcoCase> {};

TEST_P(IcoFileTest, HoldsEveryImageAsDrawn)
{
    std::vector<QImage> images;
    for (int size : GetParam().sizes)
        images.push_back(pattern(size).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    const std::vector<QImage> read = read_back(ico_file(images));
    ASSERT_EQ(read.size(), images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        ASSERT_EQ(read[i].size(), images[i].size()) << "image " << i;
        for (int y = 0; y < images[i].height(); ++y) {
            for (int x = 0; x < images[i].width(); ++x)
                ASSERT_EQ(read[i].pixel(x, y), images[i].pixel(x, y)) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, IcoFileTest,
                         ::testing::Values(IcoCase{"Windows", {16, 32, 48, 64, 128, 256}}, IcoCase{"OddWidth", {5, 33}},
                                           IcoCase{"LargestAlone", {256}}, IcoCase{"OnePixel", {1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IcoFile, RefusesWhatCannotBeAnIcon)
{
    for (const QImage& image : {QImage(16, 8, QImage::Format_ARGB32), QImage(512, 512, QImage::Format_ARGB32), QImage()})
        EXPECT_THROW(ico_file({image}), std::invalid_argument) << image.width() << "x" << image.height();
}

} // namespace
