/*
 * Turns the system's stat record into a file identity, from a path or an open descriptor. Both
 * ways go through identity_from, so their results can be compared.
 */
#include "app/file_identity.h"

#include <sys/stat.h>

namespace {

std::int64_t nanoseconds(const timespec& time)
{
    // Widened before multiplying; 2 s and 5 ns give 2'000'000'005.
    return std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileIdentity identity_from(const struct stat& info)
{
    return {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), std::uintmax_t(info.st_size),
            nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

}  // namespace

std::optional<FileIdentity> regular_file_identity(const std::filesystem::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return identity_from(info);
}

FileIdentity file_identity(const RegularFile& file)
{
    struct stat info {};
    ::fstat(file.fd(), &info);
    return identity_from(info);
}
