#include "viewer/pictures/page_image.h"

#include "tests/support/png_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <vips/vips8>

#include <chrono>
#include <iostream>

#include <sys/resource.h>

using vips::VImage;

namespace {

long peak_resident_mib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Panels of flat colour with ink lines and a transparent gutter, generated row by row by vips.
VImage huge_spread(int width, int height)
{
    const VImage xy = VImage::xyz(width, height);
    const VImage ink = ((xy[0] % 701) < 6) | ((xy[1] % 503) < 6);
    const VImage flat = VImage::bandjoin({(xy[0] / 37) % 256, (xy[1] / 29) % 256, (xy[0] + xy[1]) / 97 % 256});
    const VImage colour = ink.ifthenelse(VImage::black(width, height, VImage::option()->set("bands", 3)), flat);
    const VImage alpha = ((xy[0] - width / 2).abs() < 2000).ifthenelse(0, 255);
    return colour.bandjoin(alpha).cast(VIPS_FORMAT_UCHAR).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

}  // namespace

// Its own binary, so that the peak memory measured is this case's alone.
TEST(HugePageImage, IsShownShrunkWithPeakMemoryUnderAGigabyte)
{
    const TempDir dir;
    save_png(huge_spread(20000, 14000), dir / "huge.png", VImage::option()->set("compression", 1));
    const auto start = std::chrono::steady_clock::now();
    const ScaledPageImage loaded = PageDecoder().load(dir / "huge.png", {1600, 900});
    const std::chrono::duration<double> load_time = std::chrono::steady_clock::now() - start;
    std::cout << "load time: " << load_time.count() << " s\n";
    ASSERT_TRUE(loaded.image) << loaded.error.toStdString();
    EXPECT_EQ(loaded.image->size(), QSize(1286, 900));
    const QImage shown = premultiplied_pixels(*loaded.image);
    EXPECT_EQ(qAlpha(shown.pixel(643, 450)), 0) << "the transparent gutter";
    EXPECT_EQ(qAlpha(shown.pixel(100, 450)), 255);
    const long peak = peak_resident_mib();
    RecordProperty("peak_resident_mib", int(peak));
    std::cout << "peak resident memory: " << peak << " MiB\n";
    EXPECT_LT(peak, 384);
}
