#include "viewer/pictures/png_source.h"

#include "app/rules/constants.h"
#include "viewer/pictures/decode_budget.h"
#include "viewer/pictures/png_chunk_source.h"
#include "viewer/pictures/png_chunks.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using vips::VImage;

namespace {

// One strip of decoded rows stays this small whatever the width, so a giant's strip costs a few
// megabytes; a narrow picture still asks for several rows at once to keep the per-call cost small.
constexpr std::uint64_t STRIP_BYTES = 4 * MIB;
constexpr std::uint64_t MAX_STRIP_ROWS = 16;

struct RegionRelease {
    void operator()(VipsRegion* region) const { g_object_unref(region); }
};
using Region = std::unique_ptr<VipsRegion, RegionRelease>;

ReadAt reader_of(const RegularFile& file)
{
    return [&file](std::uint64_t offset, std::uint8_t* out, std::size_t length) {
        return file.read_at(offset, out, length) == std::int64_t(length);
    };
}

void refuse_beyond_budget(const VImage& picture, bool interlaced)
{
    const DecodeCost cost{std::uint64_t(picture.width()), std::uint64_t(picture.height()), picture.bands(),
                          int(vips_format_sizeof(picture.format())), interlaced};
    if (const std::string reason = over_decode_budget(cost); !reason.empty())
        throw std::runtime_error(reason);
}

int strip_rows(const VImage& picture)
{
    const auto row_bytes = std::uint64_t(VIPS_IMAGE_SIZEOF_LINE(picture.get_image()));
    return int(std::clamp<std::uint64_t>(STRIP_BYTES / row_bytes, 1, MAX_STRIP_ROWS));
}

// 16-bit rows come out through `narrowed`, one row at a time; 8-bit rows are handed over in place.
const std::uint8_t* in_8bit(const VipsPel* row, VipsBandFormat format, std::vector<std::uint8_t>& narrowed)
{
    if (format != VIPS_FORMAT_USHORT)
        return row;
    const auto* wide = reinterpret_cast<const std::uint16_t*>(row);
    std::transform(wide, wide + narrowed.size(), narrowed.begin(), [](std::uint16_t s) { return to_8bit(s); });
    return narrowed.data();
}

}  // namespace

RegularFile open_png_file(const std::filesystem::path& file)
{
    OpenedFile opened = open_regular_file(file);
    if (!opened.file)
        throw std::runtime_error(opened.error);
    return std::move(*opened.file);
}

VImage open_png(RegularFile file)
{
    PngLayout layout = walk_png_chunks(reader_of(file), file.size());
    if (!layout.error.empty())
        throw std::runtime_error(layout.error);
    const VImage loaded = VImage::pngload_source(chunk_filtered_source(std::move(file), std::move(layout.kept)),
                                                 VImage::option()
                                                     ->set("access", VIPS_ACCESS_SEQUENTIAL)
                                                     ->set("fail_on", VIPS_FAIL_ON_TRUNCATED));
    refuse_beyond_budget(loaded, layout.header.interlaced);
    return loaded;
}

VImage open_png(const std::filesystem::path& file) { return open_png(open_png_file(file)); }

std::uint64_t decoded_bytes(const VImage& picture)
{
    return std::uint64_t(picture.width()) * std::uint64_t(picture.height()) * std::uint64_t(picture.bands());
}

void for_each_row(const VImage& picture, const std::function<void(const std::uint8_t*)>& take_row)
{
    const Region region(vips_region_new(picture.get_image()));
    if (!region)
        throw vips::VError();
    const int rows = strip_rows(picture);
    const bool sixteen_bit = picture.format() == VIPS_FORMAT_USHORT;
    std::vector<std::uint8_t> narrowed(sixteen_bit ? std::size_t(picture.width()) * std::size_t(picture.bands()) : 0);
    for (int top = 0; top < picture.height(); top += rows) {
        VipsRect strip{0, top, picture.width(), std::min(rows, picture.height() - top)};
        if (vips_region_prepare(region.get(), &strip) != 0)
            throw vips::VError();
        for (int y = top; y < top + strip.height; ++y)
            take_row(in_8bit(VIPS_REGION_ADDR(region.get(), 0, y), picture.format(), narrowed));
    }
}
