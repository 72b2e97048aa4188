#include "viewer/page_image.h"

#include "viewer/decoded_page_memo.h"
#include "viewer/fitted_size.h"
#include "viewer/image_reader.h"
#include "viewer/lanczos_shrink.h"
#include "viewer/png_source.h"
#include "viewer/vips_failure.h"

#include <cstring>
#include <new>
#include <utility>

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

// Only the moving overload lets the pixmap adopt the image's buffer; the copying one converts a copy.
QPixmap to_pixmap(QImage image) { return QPixmap::fromImage(std::move(image)); }

QPixmap shrunk_from_memory(const DecodedPicture& picture, QSize box)
{
    LanczosShrink shrink(picture.size, picture.bands, fitted_size(picture.size, box));
    for (int y = 0; y < picture.size.height(); ++y)
        shrink.add_row(picture.row(y));
    return to_pixmap(shrink.take_result());
}

// Decodes and shrinks in one pass; the decoded rows are kept as well when `keep` has room for them.
QPixmap decoded_and_shrunk(const VImage& png, QSize box, std::optional<DecodedPicture>& keep)
{
    const QSize size(png.width(), png.height());
    LanczosShrink shrink(size, png.bands(), fitted_size(size, box));
    int y = 0;
    for_each_row(png, [&](const std::uint8_t* samples) {
        if (keep)
            std::memcpy(keep->row(y++), samples, keep->row_bytes());
        shrink.add_row(samples);
    });
    return to_pixmap(shrink.take_result());
}

QPixmap load(const fs::path& file, QSize box)
{
    DecodeState& state = decode_state();
    RegularFile opened = open_png_file(file);
    const FileStamp stamp = stamp_of(opened);
    if (const DecodedPicture* kept = state.memo.find(file, stamp))
        return shrunk_from_memory(*kept, box);
    std::optional<DecodedPicture> previous = state.memo.release();
    const VImage png = open_png(std::move(opened));
    ++state.decodes;
    std::optional<DecodedPicture> keep;
    if (decoded_bytes(png) <= MAX_MEMO_BYTES)
        keep.emplace(QSize(png.width(), png.height()), png.bands(), std::move(previous));
    previous.reset();
    QPixmap shown = decoded_and_shrunk(png, box, keep);
    if (keep)
        state.memo.remember(file, stamp, std::move(*keep));
    return shown;
}

ScaledPageImage failure(const QString& error) { return {std::nullopt, error}; }

}  // namespace

ScaledPageImage load_scaled_page_image(const fs::path& file, QSize box)
{
    try {
        ensure_image_reader_started();
        const VipsFailureCapture capture;
        try {
            return {load(file, box), QString()};
        } catch (const vips::VError&) {
            return failure(capture.description(QStringLiteral("not a readable PNG image")));
        }
    } catch (const std::bad_alloc&) {
        return failure(QStringLiteral("not enough memory"));
    } catch (const std::exception& e) {
        return failure(QString::fromUtf8(e.what()));
    }
}

std::uint64_t page_image_decode_count() { return decode_state().decodes; }
