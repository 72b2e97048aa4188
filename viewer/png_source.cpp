/*
 * Opens a PNG through vips as a lazy 8-bit picture, then pulls its pixels through a region in
 * strips. The picture is opened for sequential access, so for_each_row asks for strips strictly
 * from top to bottom.
 */
#include "viewer/png_source.h"

#include <memory>
#include <stdexcept>
#include <string>

using vips::VImage;

namespace {

// Twice a 20000 × 14000 spread: larger is a decompression bomb, not a page.
constexpr std::uint64_t MAX_PIXELS = 560'000'000;

// Rows decoded per request: enough to keep the decoder's per-call cost small, few enough that a
// giant's strip stays a few megabytes.
constexpr int STRIP_ROWS = 16;

VImage to_8bit(const VImage& picture)
{
    if (picture.format() == VIPS_FORMAT_UCHAR)
        return picture;
    // Rounding comes before the cast, which would only truncate: 32768 scales to about 127.502 and
    // becomes 128, not 127.
    return picture.linear(255.0 / 65535.0, 0.0).rint().cast(VIPS_FORMAT_UCHAR);
}

struct RegionRelease {
    void operator()(VipsRegion* region) const { g_object_unref(region); }
};
using Region = std::unique_ptr<VipsRegion, RegionRelease>;

}  // namespace

VImage open_png(const std::filesystem::path& file)
{
    const VImage loaded = VImage::pngload(file.c_str(), VImage::option()
                                                           ->set("access", VIPS_ACCESS_SEQUENTIAL)
                                                           ->set("fail_on", VIPS_FAIL_ON_TRUNCATED));
    // Widened before multiplying, since 50000 × 50000 already overflows a 32-bit int.
    const auto pixels = std::uint64_t(loaded.width()) * std::uint64_t(loaded.height());
    if (pixels > MAX_PIXELS)
        throw std::runtime_error("picture of " + std::to_string(loaded.width()) + " × "
                                 + std::to_string(loaded.height()) + " pixels is too large to show");
    return to_8bit(loaded);
}

std::uint64_t decoded_bytes(const VImage& picture)
{
    // Counts one byte per sample, which holds for the 8-bit pictures open_png returns.
    return std::uint64_t(picture.width()) * std::uint64_t(picture.height()) * std::uint64_t(picture.bands());
}

void for_each_row(const VImage& picture, const std::function<void(const std::uint8_t*)>& take_row)
{
    const Region region(vips_region_new(picture.get_image()));
    if (!region)
        throw vips::VError();
    for (int top = 0; top < picture.height(); top += STRIP_ROWS) {
        // The last strip may be shorter: 20 rows give strips of 16 and 4.
        VipsRect strip{0, top, picture.width(), std::min(STRIP_ROWS, picture.height() - top)};
        if (vips_region_prepare(region.get(), &strip) != 0)
            throw vips::VError();
        // Each pointer leads into the region's memory, which the next prepare may replace, so
        // take_row must use or copy the row before returning.
        for (int y = top; y < top + strip.height; ++y)
            take_row(reinterpret_cast<const std::uint8_t*>(VIPS_REGION_ADDR(region.get(), 0, y)));
    }
}
