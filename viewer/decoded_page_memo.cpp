#include "viewer/decoded_page_memo.h"

#include <system_error>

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

std::optional<vips::VImage> DecodedPageMemo::find(const fs::path& file, const FileStamp& stamp) const
{
    if (!entry_ || entry_->file != file || entry_->stamp != stamp)
        return std::nullopt;
    return entry_->picture;
}

void DecodedPageMemo::remember(const fs::path& file, const FileStamp& stamp, const vips::VImage& picture)
{
    entry_ = Entry{file, stamp, picture};
}

void DecodedPageMemo::forget() { entry_.reset(); }
