#include "viewer/page_image.h"

#include "viewer/decoded_page_memo.h"
#include "viewer/display_image.h"
#include "viewer/fitted_size.h"
#include "viewer/lanczos_shrink.h"
#include "viewer/png_source.h"
#include "viewer/vips_failure.h"

#include <new>

namespace fs = std::filesystem;
using vips::VImage;

namespace {

// Pictures larger than this once decoded stream through the shrink instead of being kept:
// a 20000 × 14000 spread would need over a gigabyte.
constexpr std::uint64_t MAX_MEMO_BYTES = 192ull << 20;

struct DecodeState {
    DecodedPageMemo memo;
    std::uint64_t decodes = 0;
};

DecodeState& decode_state()
{
    static DecodeState state;
    return state;
}

// vips's operation cache would hand back the old picture of a file changed on disk and pin large
// pictures in memory; the memo and the image cache already keep everything worth keeping.
void disable_vips_operation_cache()
{
    static const bool disabled = (vips_cache_set_max(0), true);
    (void)disabled;
}

VImage source_picture(const fs::path& file)
{
    DecodeState& state = decode_state();
    const std::optional<FileStamp> stamp = stamp_of(file);
    if (stamp)
        if (std::optional<VImage> kept = state.memo.find(file, *stamp))
            return *kept;
    state.memo.forget();
    const VImage loaded = open_png(file);
    ++state.decodes;
    if (!stamp || prepared_bytes(loaded) > MAX_MEMO_BYTES)
        return prepare_streamed(loaded);
    const VImage prepared = prepare_in_memory(loaded);
    state.memo.remember(file, *stamp, prepared);
    return prepared;
}

ScaledPageImage failure(const QString& error) { return {std::nullopt, error}; }

}  // namespace

ScaledPageImage load_scaled_page_image(const fs::path& file, QSize box)
{
    disable_vips_operation_cache();
    const VipsFailureCapture capture;
    try {
        const VImage picture = source_picture(file);
        const QSize target = fitted_size(QSize(picture.width(), picture.height()), box);
        return {to_display_image(lanczos_shrink(picture, target)), QString()};
    } catch (const vips::VError&) {
        return failure(capture.description(QStringLiteral("not a readable PNG image")));
    } catch (const std::bad_alloc&) {
        return failure(QStringLiteral("not enough memory"));
    } catch (const std::exception& e) {
        return failure(QString::fromUtf8(e.what()));
    }
}

std::uint64_t page_image_decode_count() { return decode_state().decodes; }
