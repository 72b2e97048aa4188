#include "viewer/pictures/page_image.h"

#include "viewer/pictures/banded_shrink.h"
#include "viewer/pictures/fitted_size.h"
#include "viewer/pictures/png_open.h"
#include "viewer/pictures/png_source.h"
#include "viewer/pictures/threaded_shrink.h"

#include <cstring>
#include <exception>
#include <new>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Unwinds the shrink that a decode feeds, carrying the decode's failure out through its threads.
struct FeedFailed {
    PictureFailure failure;
};

PictureFailure stopped() { return {PictureFailure::Kind::stopped, "stopped"}; }

ScaledPageImage failure(PictureFailure failure) { return {std::nullopt, std::move(failure), {}}; }

ScaledPageImage shrunk_from_memory(const DecodedPicture& picture, QSize box, const std::stop_token& stop, int threads)
{
    std::optional<QImage> shrunk = shrunk_in_bands(picture.size, picture.bands, fitted_size(picture.size, box),
                                                   [&](int y) { return picture.row(y); }, threads, stop);
    if (!shrunk)
        return failure(stopped());
    return {std::move(shrunk), {}, picture.size};
}

// Each row is copied into `keep` when there is one.
void decode_rows(PngDecoder& png, std::optional<DecodedPicture>& keep, const RowTaker& take, const std::stop_token& stop)
{
    int y = 0;
    PictureFailure failure = png.for_each_row([&](const std::uint8_t* samples) {
        if (stop.stop_requested())
            throw FeedFailed{stopped()};
        if (keep)
            std::memcpy(keep->row(y++), samples, keep->row_bytes());
        take(samples);
    });
    if (failure)
        throw FeedFailed{std::move(failure)};
}

// The shrink runs while the picture decodes, so that a page costs about as long as its decoding alone.
QImage decoded_and_shrunk(PngDecoder& png, QSize box, std::optional<DecodedPicture>& keep, const std::stop_token& stop,
                          int threads)
{
    const QSize size(int(png.width()), int(png.height()));
    return shrunk_as_fed(size, png.bands(), fitted_size(size, box),
                         [&](const RowTaker& take) { decode_rows(png, keep, take, stop); }, threads);
}

}  // namespace

ScaledPageImage PageDecoder::load_or_throw(const fs::path& file, QSize box, bool remember, const std::stop_token& stop)
{
    PngFile opened = open_png_file(file);
    if (!opened.file)
        return failure(std::move(opened.failure));
    const FileIdentity identity = opened.file->identity();
    if (const DecodedPicture* kept = memo_.find(file, identity))
        return shrunk_from_memory(*kept, box, stop, shrink_threads_);
    std::optional<DecodedPicture> previous = remember ? memo_.release() : std::nullopt;
    OpenedPng png = open_png(std::move(*opened.file));
    if (!png.decoder)
        return failure(std::move(png.failure));
    ++decodes_;
    const QSize page_size(int(png.decoder->width()), int(png.decoder->height()));
    std::optional<DecodedPicture> keep;
    if (remember && png.decoder->decoded_bytes() <= MAX_MEMO_BYTES)
        keep.emplace(page_size, png.decoder->bands(), std::move(previous));
    previous.reset();
    QImage shown = decoded_and_shrunk(*png.decoder, box, keep, stop, shrink_threads_);
    if (keep)
        memo_.remember(file, identity, std::move(*keep));
    return {std::move(shown), {}, page_size};
}

ScaledPageImage PageDecoder::load(const fs::path& file, QSize box, bool remember, std::stop_token stop)
{
    try {
        return load_or_throw(file, box, remember, stop);
    } catch (const FeedFailed& failed) {
        return failure(failed.failure);
    } catch (const std::bad_alloc&) {
        return failure(out_of_memory());
    } catch (const std::exception& e) {
        return failure({PictureFailure::Kind::out_of_resources, e.what()});
    }
}
