#pragma once

#include "app/platform/large_buffer.h"
#include "app/platform/regular_file.h"

#include <QSize>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

// A whole decoded picture: rows of 8-bit samples, `channels` per pixel, `stride` bytes apart from
// byte `first` of `samples` on; without padding, unless they were left where a stream inflated
// whole was unfiltered, a filter-type byte before each.
struct DecodedPicture {
    QSize size;
    int channels = 0;
    LargeBuffer samples;
    std::size_t held = 0;  // bytes of `samples`
    std::size_t first = 0;
    std::size_t stride = 0;

    // Left uninitialised: the decoder fills every byte.
    DecodedPicture(QSize size, int channels);
    // Takes over `spare` when it has the bytes needed and at most a byte a row more, as every page
    // of a comic usually has: a fresh buffer of tens of megabytes costs more in page faults than its
    // copy does.
    DecodedPicture(QSize size, int channels, LargeBuffer spare, std::size_t spare_bytes);
    // The rows where they already lie in `buffer`, of `held` bytes.
    DecodedPicture(QSize size, int channels, LargeBuffer buffer, std::size_t held, std::size_t first,
                   std::size_t stride);
    std::size_t bytes() const { return std::size_t(size.height()) * row_bytes(); }
    std::size_t row_bytes() const { return std::size_t(size.width()) * std::size_t(channels); }
    std::uint8_t* row(int y) const { return samples.get() + first + std::size_t(y) * stride; }
};

// The most recently decoded picture, so that a new box for the same unchanged file costs a shrink only.
// A file is the same while its identity is: size and modification time alone are not enough, since a
// copy that keeps both (cp -p, or a clock too coarse to tell) would show the old picture.
class DecodedPageMemo {
public:
    const DecodedPicture* find(const std::filesystem::path& file, const FileIdentity& identity) const;
    void remember(const std::filesystem::path& file, const FileIdentity& identity, DecodedPicture picture);
    // Called before decoding another file, so that two large pictures are never held at once;
    // the picture is handed back for its buffer to be reused.
    std::optional<DecodedPicture> release();

private:
    struct Entry {
        std::filesystem::path file;
        FileIdentity identity;
        DecodedPicture picture;
    };
    std::optional<Entry> entry_;
};
