#pragma once

// Kept free of Qt: one implementation per platform, chosen by the build.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// What tells one version of a file from another: copying a file keeps its size and can keep its
// modification time, but never its device, inode and change time.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uintmax_t size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// An open regular file, closed when the owner goes. It is read only at given offsets, so no reader
// depends on where another left a shared position.
class RegularFile {
public:
    RegularFile(int fd, const FileIdentity& identity) : fd_(fd), identity_(identity) {}
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    std::uintmax_t size() const { return identity_.size; }
    // As it was when the file was opened.
    const FileIdentity& identity() const { return identity_; }

    // Reads up to `length` bytes from `offset` without moving any shared position; the count read
    // (0 at the end), or -1 on failure.
    std::int64_t read_at(std::uint64_t offset, void* buffer, std::size_t length) const;

private:
    static void close_descriptor(int fd);

    int fd_ = -1;
    FileIdentity identity_;
};

struct OpenedFile {
    std::optional<RegularFile> file;
    std::string error;  // the failure's own description when there is no file
};

// Opens a file for reading without ever blocking: a FIFO, device, socket or folder where a file
// is expected is refused ("not a regular file") instead of waiting for a writer or a device.
OpenedFile open_regular_file(const std::filesystem::path& path);

// The identity of the regular file at the path, links followed; none for anything else or when
// the path cannot be looked at. Never opens the file, so never blocks on a FIFO.
std::optional<FileIdentity> regular_file_identity(const std::filesystem::path& path);

// Whether the path names an existing regular file, symbolic links followed; any failure to look
// at it counts as no.
bool is_regular_file_at(const std::filesystem::path& path);
