#pragma once

// Kept free of Qt: one implementation per platform, chosen by the build.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// An open regular file, closed when the owner goes. Its descriptor is a C runtime one on every
// system, so that readers use read() alike.
class RegularFile {
public:
    RegularFile(int fd, std::uintmax_t size) : fd_(fd), size_(size) {}
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    int fd() const { return fd_; }
    std::uintmax_t size() const { return size_; }

private:
    static void close_descriptor(int fd);

    int fd_ = -1;
    std::uintmax_t size_ = 0;
};

struct OpenedFile {
    std::optional<RegularFile> file;
    std::string error;  // the failure's own description when there is no file
};

// Opens a file for reading without ever blocking: a FIFO, device, socket or folder where a file
// is expected is refused ("not a regular file") instead of waiting for a writer or a device.
OpenedFile open_regular_file(const std::filesystem::path& path);
