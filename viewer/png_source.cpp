#include "viewer/png_source.h"

#include <stdexcept>
#include <string>

using vips::VImage;

namespace {

// Twice a 20000 × 14000 spread: larger is a decompression bomb, not a page.
constexpr std::uint64_t MAX_PIXELS = 560'000'000;

VImage to_8bit(const VImage& picture)
{
    if (picture.format() == VIPS_FORMAT_UCHAR)
        return picture;
    return picture.linear(255.0 / 65535.0, 0.0).rint().cast(VIPS_FORMAT_UCHAR);
}

VImage without_alpha(const VImage& picture) { return picture.extract_band(0, VImage::option()->set("n", picture.bands() - 1)); }

VImage premultiplied(const VImage& picture)
{
    return picture.premultiply(VImage::option()->set("max_alpha", 255.0)).rint().cast(VIPS_FORMAT_UCHAR);
}

bool alpha_is_opaque(const VImage& picture) { return picture.extract_band(picture.bands() - 1).min() >= 255.0; }

}  // namespace

VImage open_png(const std::filesystem::path& file)
{
    VImage loaded = VImage::pngload(file.c_str(), VImage::option()
                                                     ->set("access", VIPS_ACCESS_SEQUENTIAL)
                                                     ->set("fail_on", VIPS_FAIL_ON_TRUNCATED));
    const auto pixels = std::uint64_t(loaded.width()) * std::uint64_t(loaded.height());
    if (pixels > MAX_PIXELS)
        throw std::runtime_error("picture of " + std::to_string(loaded.width()) + " × "
                                 + std::to_string(loaded.height()) + " pixels is too large to show");
    return loaded;
}

std::uint64_t prepared_bytes(const VImage& loaded)
{
    return std::uint64_t(loaded.width()) * std::uint64_t(loaded.height()) * std::uint64_t(loaded.bands());
}

bool has_alpha(const VImage& picture) { return picture.bands() == 2 || picture.bands() == 4; }

VImage prepare_streamed(const VImage& loaded)
{
    const VImage straight = to_8bit(loaded);
    return has_alpha(straight) ? premultiplied(straight) : straight;
}

VImage prepare_in_memory(const VImage& loaded)
{
    const VImage straight = to_8bit(loaded).copy_memory();
    if (!has_alpha(straight))
        return straight;
    if (alpha_is_opaque(straight))
        return without_alpha(straight);
    return premultiplied(straight).copy_memory();
}
