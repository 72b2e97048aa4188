#include "app/platform/regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <utility>

void RegularFile::close_descriptor(int fd)
{
    ::close(fd);
}

std::int64_t RegularFile::read_at(std::uint64_t offset, void* buffer, std::size_t length) const
{
    for (;;) {
        const ssize_t got = ::pread(fd_, buffer, length, off_t(offset));
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

namespace {

std::int64_t nanoseconds(const timespec& time) { return std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec; }

FileIdentity identity_of(const struct stat& info)
{
    return {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), std::uintmax_t(info.st_size),
            nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

OpenedFile refused(int fd, std::string why)
{
    ::close(fd);
    return {std::nullopt, std::move(why)};
}

}  // namespace

OpenedFile open_regular_file(const std::filesystem::path& path)
{
    // O_NONBLOCK keeps open() from waiting for a FIFO's writer; the type is checked on what was
    // actually opened, so a file swapped for a FIFO after a look cannot slip through.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {std::nullopt, std::strerror(errno)};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return refused(fd, std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return refused(fd, "not a regular file");
    // Reads of a regular file never wait anyway; plain blocking mode keeps later readers simple.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return {RegularFile(fd, identity_of(info)), {}};
}

std::optional<FileIdentity> regular_file_identity(const std::filesystem::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return identity_of(info);
}
