#pragma once

#include "viewer/pictures/decoded_page_memo.h"
#include "viewer/pictures/picture_budget.h"
#include "viewer/pictures/png/png.h"
#include "viewer/pictures/shrink/shrink.h"
#include "viewer/rules/page_part.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>

struct ScaledPageImage {
    std::optional<QImage> image;
    PictureFailure failure;  // when there is no image; its text is one line
    QSize page_size;         // the file's own, with an image: what a zoom scales
};

// Decodes PNG pages and shrinks them to fit a box (see fitted_size), never enlarging them, or makes
// a region of a zoomed view at any scale (see load_region). Transparent parts stay transparent
// (premultiplied). The result is a QImage, so any thread may load; one decoder serves one thread
// at a time. A decoded picture is kept while its file is unchanged
// (the same inode, size, modification and change time).
class PageDecoder {
public:
    // Pictures larger than this once decoded stream through the shrink instead of being kept:
    // a 20000 × 14000 spread would need over a gigabyte.
    static constexpr std::uint64_t MAX_MEMO_BYTES = DECODED_MEMO_BUDGET;

    // The shrink is shared by `shrink_threads` threads (see shrunk_as_fed and shrunk_in_bands); the
    // pixels are the same for any number. `whole` tells which streams are inflated at once; the
    // pixels and failures are the same either way.
    explicit PageDecoder(int shrink_threads = shrink_threads_here(), WholeInflateRule whole = {})
        : shrink_threads_(shrink_threads), whole_(whole)
    {
    }

    // Never throws. With `remember`, the decoded picture is kept while its file is unchanged, so that
    // the same file at another box costs a shrink but no decode. A stop request ends the load early
    // with a failure of kind stopped. `fit` by halves makes the whole page at the scale that fits
    // each half to the box (see fitted_size).
    ScaledPageImage load(const std::filesystem::path& file, QSize box, bool remember = true,
                         std::stop_token stop = {}, PageFit fit = PageFit::whole);

    // Never throws. A zoomed view's picture: `region` of the whole page at `scale` (see
    // zoomed_region), made from the decoded picture kept, which a file not kept yet is decoded
    // into first. A page too large to keep (MAX_MEMO_BYTES) fails as too_large rather than being
    // decoded whole for every region, as a pan would ask for one region after another; so does a
    // region over REGION_PICTURE_BUDGET, and one that misses the page fails as off_the_page.
    ScaledPageImage load_region(const std::filesystem::path& file, double scale, QRect region,
                                std::stop_token stop = {});

    // Lets go of the decoded picture kept for a resize, and of the memory a flat page's stream was
    // inflated into.
    void forget_decoded()
    {
        memo_.release();
        whole_memory_.release();
    }

    // How many times a file has been decoded; lets tests see the memo work.
    std::uint64_t decode_count() const { return decodes_.load(); }

private:
    ScaledPageImage load_or_throw(const std::filesystem::path& file, QSize box, PageFit fit, bool remember,
                                  const std::stop_token& stop);
    ScaledPageImage region_or_throw(const std::filesystem::path& file, double scale, QRect region,
                                    const std::stop_token& stop);
    // The decoded picture of `file`, decoded into the memo first when it is not there.
    const DecodedPicture& kept_page(const std::filesystem::path& file, RegularFile opened, double scale, QRect region,
                                    const std::stop_token& stop);

    // The memo's picture's memory, passed on to the decode that replaces it.
    void hand_on_memory();
    // That memory, once handed on; none before the first page is kept.
    WholeStreamMemory* held_whole_memory() { return whole_memory_.held() ? &whole_memory_ : nullptr; }

    int shrink_threads_;
    WholeInflateRule whole_;
    // The memory a decode may inflate a stream whole into: the memo's, handed on (see load_or_throw).
    WholeStreamMemory whole_memory_;
    DecodedPageMemo memo_;
    std::atomic<std::uint64_t> decodes_ = 0;
};
