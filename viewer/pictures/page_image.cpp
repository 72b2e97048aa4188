#include "viewer/pictures/page_image.h"

#include "viewer/pictures/shrink/shrink.h"
#include "viewer/pictures/fitted_size.h"
#include "viewer/pictures/kept_rows.h"
#include "viewer/pictures/png/png.h"
#include "viewer/pictures/zoomed_region.h"
#include "viewer/pictures/zoomed_size.h"

#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Every failure of a load unwinds it this one way, out of the shrink that a decode feeds and
// through its threads, and becomes a value only where the load returns.
struct LoadFailed {
    PictureFailure failure;
};

PictureFailure stopped() { return {PictureFailure::Kind::stopped, {}}; }

ScaledPageImage failure(PictureFailure failure) { return {std::nullopt, std::move(failure), {}}; }

ScaledPageImage shrunk_from_memory(const DecodedPicture& picture, QSize box, PageFit fit, const std::stop_token& stop,
                                   int threads)
{
    std::optional<QImage> shrunk = shrunk_in_bands(picture.size, picture.channels, fitted_size(picture.size, box, fit),
                                                   [&](int y) { return picture.row(y); }, threads, stop);
    if (!shrunk)
        throw LoadFailed{stopped()};
    return {std::move(shrunk), {}, picture.size};
}

// Each row goes to `keep` when there is one.
// A stream inflated whole goes into `memory` when there is one.
void decode_rows(PngDecoder& png, const WholeInflateRule& whole, WholeStreamMemory* memory, KeptRows* keep,
                 const RowTaker& take, const std::stop_token& stop)
{
    int y = 0;
    const auto take_row = [&](const std::uint8_t* samples) {
        if (stop.stop_requested())
            throw LoadFailed{stopped()};
        if (keep)
            keep->add(y++, samples);
        take(samples);
    };
    PictureFailure failure = png.for_each_row(take_row, whole, memory);
    if (failure)
        throw LoadFailed{std::move(failure)};
}

// The shrink runs while the picture decodes, so that a page costs about as long as its decoding alone.
QImage decoded_and_shrunk(PngDecoder& png, const WholeInflateRule& whole, WholeStreamMemory* memory, QSize box,
                          PageFit fit, KeptRows* keep, const std::stop_token& stop, int threads)
{
    const QSize size(int(png.width()), int(png.height()));
    return shrunk_as_fed(size, png.channels(), fitted_size(size, box, fit),
                         [&](const RowTaker& take) { decode_rows(png, whole, memory, keep, take, stop); }, threads);
}

// A region that misses the page, or whose picture is more than one may hold, before anything is decoded.
void refuse_region(QSize page, double scale, QRect region)
{
    region &= QRect(QPoint(), zoomed_size(page, scale));
    if (region.isEmpty())
        throw LoadFailed{{PictureFailure::Kind::off_the_page, {}}};
    if (std::size_t(region.width()) * std::size_t(region.height()) * 4 > REGION_PICTURE_BUDGET)
        throw LoadFailed{{PictureFailure::Kind::too_large, "a zoomed region of " + std::to_string(region.width()) + " × "
                                                               + std::to_string(region.height()) + " pixels"}};
}

// Called on the picture worker: what a load throws becomes its failure.
template <class Load>
ScaledPageImage never_throwing(Load load)
{
    try {
        return load();
    } catch (const LoadFailed& failed) {
        return failure(failed.failure);
    } catch (const std::bad_alloc&) {
        return failure(out_of_memory());
    } catch (const std::exception& e) {
        return failure({PictureFailure::Kind::out_of_resources, e.what()});
    }
}

}  // namespace

ScaledPageImage PageDecoder::load_or_throw(const fs::path& file, QSize box, PageFit fit, bool remember,
                                           const std::stop_token& stop)
{
    PngFile opened = open_png_file(file);
    if (!opened.file)
        throw LoadFailed{std::move(opened.failure)};
    const FileIdentity identity = opened.file->identity();
    if (const DecodedPicture* kept = memo_.find(file, identity))
        return shrunk_from_memory(*kept, box, fit, stop, shrink_threads_);
    if (remember)
        hand_on_memory();
    OpenedPng png = open_png(std::move(*opened.file));
    if (!png.decoder)
        throw LoadFailed{std::move(png.failure)};
    ++decodes_;
    const QSize page_size(int(png.decoder->width()), int(png.decoder->height()));
    std::optional<KeptRows> keep;
    if (remember && png.decoder->decoded_bytes() <= MAX_MEMO_BYTES)
        keep.emplace(*png.decoder, whole_memory_);
    // Only the page a reader waits for is inflated whole, and only into the memory the page before
    // it held: fresh, its page faults and the shrink's lost overlap with the inflate cost more than
    // streaming (bench/README.md), and a page prepared ahead that kept memory of its own would hold
    // tens of megabytes beside the memo's.
    WholeStreamMemory* const memory = remember ? held_whole_memory() : nullptr;
    QImage shown = decoded_and_shrunk(*png.decoder, whole_, memory, box, fit, keep ? &*keep : nullptr, stop,
                                      shrink_threads_);
    if (keep)
        memo_.remember(file, identity, keep->take());
    return {std::move(shown), {}, page_size};
}

void PageDecoder::hand_on_memory()
{
    if (std::optional<DecodedPicture> previous = memo_.release())
        whole_memory_.give(std::move(previous->samples), previous->held);
}

ScaledPageImage PageDecoder::load(const fs::path& file, QSize box, bool remember, std::stop_token stop, PageFit fit)
{
    return never_throwing([&] { return load_or_throw(file, box, fit, remember, stop); });
}

ScaledPageImage PageDecoder::load_region(const fs::path& file, double scale, QRect region, std::stop_token stop)
{
    return never_throwing([&] { return region_or_throw(file, scale, region, stop); });
}

ScaledPageImage PageDecoder::region_or_throw(const fs::path& file, double scale, QRect region, const std::stop_token& stop)
{
    PngFile opened = open_png_file(file);
    if (!opened.file)
        throw LoadFailed{std::move(opened.failure)};
    const DecodedPicture& page = kept_page(file, std::move(*opened.file), scale, region, stop);
    std::optional<QImage> zoomed = zoomed_region(page, scale, region, shrink_threads_, stop);
    if (!zoomed)
        throw LoadFailed{stopped()};
    return {std::move(zoomed), {}, page.size};
}

const DecodedPicture& PageDecoder::kept_page(const fs::path& file, RegularFile opened, double scale, QRect region,
                                             const std::stop_token& stop)
{
    const FileIdentity identity = opened.identity();
    if (const DecodedPicture* kept = memo_.find(file, identity)) {
        refuse_region(kept->size, scale, region);
        return *kept;
    }
    OpenedPng png = open_png(std::move(opened));
    if (!png.decoder)
        throw LoadFailed{std::move(png.failure)};
    const QSize size(int(png.decoder->width()), int(png.decoder->height()));
    refuse_region(size, scale, region);
    if (png.decoder->decoded_bytes() > MAX_MEMO_BYTES)
        throw LoadFailed{{PictureFailure::Kind::too_large, "the page decodes to "
                                                               + mib_text(png.decoder->decoded_bytes()) + ", more than the "
                                                               + mib_text(MAX_MEMO_BYTES) + " kept for a zoomed view"}};
    ++decodes_;
    hand_on_memory();
    KeptRows keep(*png.decoder, whole_memory_);
    decode_rows(*png.decoder, whole_, held_whole_memory(), &keep, [](const std::uint8_t*) {}, stop);
    memo_.remember(file, identity, keep.take());
    return *memo_.find(file, identity);
}
