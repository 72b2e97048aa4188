#include "viewer/pictures/png/decode_budget.h"

#include "app/rules/constants.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Twice a 20000 × 14000 spread: larger is a decompression bomb, not a page.
constexpr std::uint64_t MAX_PIXELS = 560'000'000;

// The largest page in 8-bit RGBA. Streamed bytes cost time, not memory, and decoding this many
// takes seconds already; 16-bit samples count double, as every one of them is inflated.
constexpr std::uint64_t MAX_DECODED_BYTES = MAX_PIXELS * 4;

// An interlaced picture is decoded whole before its first row can be had. Held beside the kept
// picture (at most DECODED_MEMO_BUDGET) and the display image, this keeps showing a page well under 1 GiB,
// and still takes an 8192 × 8192 RGBA page.
constexpr std::uint64_t MAX_INTERLACED_BYTES = 256 * MIB;

// The streaming decoder holds a few dozen rows at once (about 26 measured), so a row may take no
// more than this; 2 million pixels of 16-bit RGBA, far wider than any page.
constexpr std::uint64_t MAX_ROW_BYTES = 16 * MIB;

std::string picture_of(const DecodeCost& cost)
{
    return "picture of " + std::to_string(cost.width) + " × " + std::to_string(cost.height) + " pixels";
}

PictureFailure too_large(std::string why) { return {PictureFailure::Kind::too_large, std::move(why)}; }

}  // namespace

PictureFailure over_decode_budget(const DecodeCost& cost)
{
    const std::uint64_t pixels = cost.width * cost.height;
    const std::uint64_t bytes = pixels * std::uint64_t(cost.channels) * std::uint64_t(cost.bytes_per_sample);
    if (pixels > MAX_PIXELS)
        return too_large(picture_of(cost));
    if (bytes > MAX_DECODED_BYTES)
        return too_large(picture_of(cost) + " would decode to " + mib_text(bytes) + ", more than the "
                         + mib_text(MAX_DECODED_BYTES) + " a page may take");
    if (const std::uint64_t row_bytes = bytes / std::max<std::uint64_t>(cost.height, 1); row_bytes > MAX_ROW_BYTES)
        return too_large("rows of " + std::to_string(cost.width) + " pixels would take " + mib_text(row_bytes)
                         + " each, more than the " + mib_text(MAX_ROW_BYTES) + " a row may take");
    if (cost.interlaced && bytes > MAX_INTERLACED_BYTES)
        return too_large("interlaced " + picture_of(cost) + " would be held whole in " + mib_text(bytes)
                         + ", more than the " + mib_text(MAX_INTERLACED_BYTES) + " an interlaced page may take");
    return {};
}
