#pragma once

// Kept free of Qt: one implementation per platform, chosen by the build.

#include "app/regular_file.h"

#include <cstdint>
#include <filesystem>
#include <optional>

// What tells one state of a file from another without reading it: any write, replacement or
// rename over it changes at least one field.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uintmax_t size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the regular file at the path, links followed; none for anything else or
// when the path cannot be looked at. Never opens the file, so never blocks on a FIFO.
std::optional<FileIdentity> regular_file_identity(const std::filesystem::path& path);

// The identity of an open file, which is what was actually read.
FileIdentity file_identity(const RegularFile& file);
