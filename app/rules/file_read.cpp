#include "app/rules/file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr qsizetype CHUNK = 64 * 1024;

// Appends up to `count` bytes; 0 at the end of the file, -1 on failure with errno set.
std::int64_t append_from(const RegularFile& file, QByteArray& bytes, qsizetype count)
{
    const qsizetype offset = bytes.size();
    bytes.resize(offset + count);
    const std::int64_t got = file.read_at(std::uint64_t(offset), bytes.data() + offset, std::size_t(count));
    const int error = errno;
    bytes.resize(offset + qsizetype(std::max<std::int64_t>(got, 0)));
    errno = error;
    return got;
}

}  // namespace

FileBytes read_at_most(const RegularFile& file, qsizetype limit)
{
    // One byte beyond the limit tells a cut file from one of exactly that size, even when the
    // file grows while it is read.
    const qsizetype wanted = limit + 1;
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min(file.size() + 1, std::uintmax_t(wanted))));
    while (bytes.size() < wanted) {
        const std::int64_t got = append_from(file, bytes, std::min(CHUNK, wanted - bytes.size()));
        if (got < 0)
            return {std::nullopt, false, QString::fromLocal8Bit(std::strerror(errno))};
        if (got == 0)
            break;
    }
    const bool cut = bytes.size() > limit;
    if (cut)
        bytes.truncate(limit);
    return {std::move(bytes), cut, {}};
}
