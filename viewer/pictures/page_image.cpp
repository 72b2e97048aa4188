#include "viewer/pictures/page_image.h"

#include "viewer/pictures/fitted_size.h"
#include "viewer/pictures/lanczos_shrink.h"
#include "viewer/pictures/png_decoder.h"
#include "viewer/pictures/png_source.h"
#include "viewer/pictures/row_handoff.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Rows between the decoding and the shrinking thread when the picture is not kept whole: enough to
// ride out a strip of decoding, and a few megabytes even for the widest picture.
constexpr int RING_ROWS = 64;
constexpr std::size_t RING_BYTES = 8 * MIB;

int ring_rows(std::size_t row_bytes, int height)
{
    return std::clamp(int(RING_BYTES / row_bytes), 1, std::min(RING_ROWS, height));
}

struct Stopped : std::exception {
    const char* what() const noexcept override { return "stopped"; }
};

QImage shrunk_from_memory(const DecodedPicture& picture, QSize box)
{
    LanczosShrink shrink(picture.size, picture.bands, fitted_size(picture.size, box));
    for (int y = 0; y < picture.size.height(); ++y)
        shrink.add_row(picture.row(y));
    return shrink.take_result();
}

// The shrinking thread's side: every row handed over, then nothing more.
void shrink_rows(RowHandoff& rows, LanczosShrink& shrink, std::exception_ptr& failure)
{
    try {
        while (const std::uint8_t* row = rows.next_row()) {
            shrink.add_row(row);
            rows.release();
        }
    } catch (...) {
        failure = std::current_exception();
        rows.abandon();
    }
}

void decode_rows(PngDecoder& png, std::size_t row_bytes, RowHandoff& rows, const std::stop_token& stop)
{
    const std::string error = png.for_each_row([&](const std::uint8_t* samples) {
        if (stop.stop_requested())
            throw Stopped();
        std::uint8_t* slot = rows.next_slot();
        if (!slot)
            throw Stopped();  // the shrinking side failed; its own failure is reported
        std::memcpy(slot, samples, row_bytes);
        rows.publish();
    });
    if (!error.empty())
        throw std::runtime_error(error);
}

// Decodes on this thread while another shrinks the rows already decoded, so that a page costs
// about as long as its decoding alone. The rows land in `keep` when there is one.
QImage decoded_and_shrunk(PngDecoder& png, QSize box, std::optional<DecodedPicture>& keep, const std::stop_token& stop)
{
    const QSize size(int(png.width()), int(png.height()));
    const std::size_t row_bytes = std::size_t(png.decoded_bytes() / std::uint64_t(size.height()));
    const int slots = keep ? size.height() : ring_rows(row_bytes, size.height());
    std::vector<std::uint8_t> ring(keep ? 0 : row_bytes * std::size_t(slots));
    RowHandoff rows(keep ? keep->row(0) : ring.data(), row_bytes, slots);
    LanczosShrink shrink(size, png.bands(), fitted_size(size, box));
    std::exception_ptr shrink_failure;
    {
        const std::jthread shrinker([&] { shrink_rows(rows, shrink, shrink_failure); });
        try {
            decode_rows(png, row_bytes, rows, stop);
            rows.finish();
        } catch (...) {
            rows.abandon();
            throw;
        }
    }
    if (shrink_failure)
        std::rethrow_exception(shrink_failure);
    return shrink.take_result();
}

ScaledPageImage failure(const QString& error) { return {std::nullopt, error}; }

}  // namespace

QImage PageDecoder::load_or_throw(const fs::path& file, QSize box, bool remember, const std::stop_token& stop)
{
    RegularFile opened = open_png_file(file);
    const FileIdentity identity = opened.identity();
    if (const DecodedPicture* kept = memo_.find(file, identity))
        return shrunk_from_memory(*kept, box);
    std::optional<DecodedPicture> previous = remember ? memo_.release() : std::nullopt;
    OpenedPng png = open_png(std::move(opened));
    if (!png.decoder)
        throw std::runtime_error(png.error);
    ++decodes_;
    std::optional<DecodedPicture> keep;
    if (remember && png.decoder->decoded_bytes() <= MAX_MEMO_BYTES)
        keep.emplace(QSize(int(png.decoder->width()), int(png.decoder->height())), png.decoder->bands(),
                     std::move(previous));
    previous.reset();
    QImage shown = decoded_and_shrunk(*png.decoder, box, keep, stop);
    if (keep)
        memo_.remember(file, identity, std::move(*keep));
    return shown;
}

ScaledPageImage PageDecoder::load(const fs::path& file, QSize box, bool remember, std::stop_token stop)
{
    try {
        return {load_or_throw(file, box, remember, stop), QString()};
    } catch (const std::bad_alloc&) {
        return failure(QStringLiteral("not enough memory"));
    } catch (const std::exception& e) {
        return failure(QString::fromUtf8(e.what()));
    }
}
