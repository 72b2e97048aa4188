#include "app/regular_file.h"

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

namespace {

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
    return {RegularFile(fd, std::uintmax_t(info.st_size)), {}};
}
