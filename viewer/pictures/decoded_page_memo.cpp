#include "viewer/pictures/decoded_page_memo.h"

#include <utility>

namespace fs = std::filesystem;

DecodedPicture::DecodedPicture(QSize size, int channels) : size(size), channels(channels)
{
    samples = large_buffer(this->bytes());
}

DecodedPicture::DecodedPicture(QSize size, int channels, std::optional<DecodedPicture> old)
    : size(size), channels(channels)
{
    if (old && old->bytes() == this->bytes()) {
        samples = std::move(old->samples);
        return;
    }
    old.reset();
    samples = large_buffer(this->bytes());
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
    entry_.reset();
    return picture;
}
