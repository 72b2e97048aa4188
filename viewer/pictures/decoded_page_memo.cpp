/*
 * Builds picture buffers and keeps one decoded picture under its file and identity. A buffer can
 * go round: release() empties the memo and hands the picture back, its samples can serve as the
 * next picture's spare, and remember() files that one.
 */
#include "viewer/pictures/decoded_page_memo.h"

#include <utility>

namespace fs = std::filesystem;

// A byte a row more than the samples take, so that the next page of the same size can be inflated
// whole into this buffer, a filter-type byte before each row.
DecodedPicture::DecodedPicture(QSize size, int channels)
    : size(size), channels(channels), held(bytes() + std::size_t(size.height())), stride(row_bytes())
{
    samples = large_buffer(held);
}

DecodedPicture::DecodedPicture(QSize size, int channels, LargeBuffer spare, std::size_t spare_bytes)
    : size(size), channels(channels), stride(row_bytes())
{
    // At 1000 x 1500 RGB a spare of 4,500,000 to 4,501,500 bytes is taken; testing the lower bound
    // first keeps the unsigned subtraction from wrapping.
    if (spare && spare_bytes >= bytes() && spare_bytes - bytes() <= std::size_t(size.height())) {
        samples = std::move(spare);
        held = spare_bytes;
        return;
    }
    // Freed first, so that the unfit spare and the fresh buffer never coexist.
    spare.reset();
    *this = DecodedPicture(size, channels);
}

DecodedPicture::DecodedPicture(QSize size, int channels, LargeBuffer buffer, std::size_t held, std::size_t first,
                               std::size_t stride)
    : size(size), channels(channels), samples(std::move(buffer)), held(held), first(first), stride(stride)
{
}

const DecodedPicture* DecodedPageMemo::find(const fs::path& file, const FileIdentity& identity) const
{
    if (!entry_ || entry_->file != file || entry_->identity != identity)
        return nullptr;
    return &entry_->picture;
}

void DecodedPageMemo::remember(const fs::path& file, const FileIdentity& identity, DecodedPicture picture)
{
    entry_.emplace(Entry{file, identity, std::move(picture)});
}

std::optional<DecodedPicture> DecodedPageMemo::release()
{
    std::optional<DecodedPicture> picture;
    if (entry_)
        picture.emplace(std::move(entry_->picture));
    // Otherwise find() could still return the moved-from picture.
    entry_.reset();
    return picture;
}
