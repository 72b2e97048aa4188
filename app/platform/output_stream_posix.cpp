#include "app/platform/output_stream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <unistd.h>

namespace {

// A pipe that polls writable has room for PIPE_BUF bytes, so a write this size never blocks.
constexpr std::size_t CHUNK = PIPE_BUF;

}  // namespace

std::int64_t write_with_wait(int fd, const char* data, std::size_t size, std::chrono::milliseconds wait)
{
    pollfd output{fd, POLLOUT, 0};
    const int ready = ::poll(&output, 1, int(wait.count()));
    if (ready == 0 || (ready < 0 && errno == EINTR))
        return 0;
    if (ready < 0 || (output.revents & (POLLERR | POLLHUP | POLLNVAL)))
        return -1;
    const ssize_t count = ::write(fd, data, std::min(size, CHUNK));
    if (count < 0)
        return errno == EINTR || errno == EAGAIN ? 0 : -1;
    return count;
}
