#include "viewer/pictures/page_image.h"

#include "viewer/pictures/banded_shrink.h"
#include "viewer/pictures/fitted_size.h"
#include "viewer/pictures/png_decoder.h"
#include "viewer/pictures/png_source.h"
#include "viewer/pictures/threaded_shrink.h"

#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <utility>

namespace fs = std::filesystem;

namespace {

struct Stopped : std::exception {
    const char* what() const noexcept override { return "stopped"; }
};

QImage shrunk_from_memory(const DecodedPicture& picture, QSize box, const std::stop_token& stop, int threads)
{
    std::optional<QImage> shrunk = shrunk_in_bands(picture.size, picture.bands, fitted_size(picture.size, box),
                                                   [&](int y) { return picture.row(y); }, threads, stop);
    if (!shrunk)
        throw Stopped();
    return *std::move(shrunk);
}

// Each row is copied into `keep` when there is one.
void decode_rows(PngDecoder& png, std::optional<DecodedPicture>& keep, const RowTaker& take, const std::stop_token& stop)
{
    int y = 0;
    const std::string error = png.for_each_row([&](const std::uint8_t* samples) {
        if (stop.stop_requested())
            throw Stopped();
        if (keep)
            std::memcpy(keep->row(y++), samples, keep->row_bytes());
        take(samples);
    });
    if (!error.empty())
        throw std::runtime_error(error);
}

// The shrink runs while the picture decodes, so that a page costs about as long as its decoding alone.
QImage decoded_and_shrunk(PngDecoder& png, QSize box, std::optional<DecodedPicture>& keep, const std::stop_token& stop,
                          int threads)
{
    const QSize size(int(png.width()), int(png.height()));
    return shrunk_as_fed(size, png.bands(), fitted_size(size, box),
                         [&](const RowTaker& take) { decode_rows(png, keep, take, stop); }, threads);
}

ScaledPageImage failure(const QString& error) { return {std::nullopt, error}; }

}  // namespace

QImage PageDecoder::load_or_throw(const fs::path& file, QSize box, bool remember, const std::stop_token& stop)
{
    RegularFile opened = open_png_file(file);
    const FileIdentity identity = opened.identity();
    if (const DecodedPicture* kept = memo_.find(file, identity))
        return shrunk_from_memory(*kept, box, stop, shrink_threads_);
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
    QImage shown = decoded_and_shrunk(*png.decoder, box, keep, stop, shrink_threads_);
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
