/*
 * Remembers a single decoded picture under its path and FileStamp. A changed size or modification
 * time makes find miss, and remember replaces whatever was held.
 */
#include "viewer/decoded_page_memo.h"

#include <system_error>
#include <utility>

namespace fs = std::filesystem;

std::optional<FileStamp> stamp_of(const fs::path& file)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return std::nullopt;
    FileStamp stamp{fs::file_size(file, ec), fs::last_write_time(file, ec)};
    if (ec)
        return std::nullopt;
    return stamp;
}

// The samples start uninitialised and must be written before they are read.
DecodedPicture::DecodedPicture(QSize size, int bands)
    : size(size), bands(bands),
      samples(std::make_unique_for_overwrite<std::uint8_t[]>(std::size_t(size.height()) * row_bytes()))
{
}

// The pointer leads into the held entry, so the next remember or forget makes it dangle.
const DecodedPicture* DecodedPageMemo::find(const fs::path& file, const FileStamp& stamp) const
{
    if (!entry_ || entry_->file != file || entry_->stamp != stamp)
        return nullptr;
    return &entry_->picture;
}

void DecodedPageMemo::remember(const fs::path& file, const FileStamp& stamp, DecodedPicture picture)
{
    entry_.emplace(Entry{file, stamp, std::move(picture)});
}

void DecodedPageMemo::forget() { entry_.reset(); }
