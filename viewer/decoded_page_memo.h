#pragma once

#include <vips/vips8>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

// What identifies one version of a file on disk.
struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of a regular file, or none (missing, a folder, not readable).
std::optional<FileStamp> stamp_of(const std::filesystem::path& file);

// The most recently decoded picture, so that a new box for the same unchanged file costs a shrink only.
class DecodedPageMemo {
public:
    std::optional<vips::VImage> find(const std::filesystem::path& file, const FileStamp& stamp) const;
    void remember(const std::filesystem::path& file, const FileStamp& stamp, const vips::VImage& picture);
    // Called before decoding another file, so that two large pictures are never held at once.
    void forget();

private:
    struct Entry {
        std::filesystem::path file;
        FileStamp stamp;
        vips::VImage picture;
    };
    std::optional<Entry> entry_;
};
