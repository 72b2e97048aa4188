#include "app/platform/stream_guard.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace {

// A program started without a console, or with a standard handle closed, has standard
// descriptors without a system handle behind them.
bool leads_somewhere(int fd)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void point_at_null_device(int fd)
{
    const int null_device = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
    if (null_device < 0)
        return;
    _dup2(null_device, fd);
    _close(null_device);
    const DWORD std_handles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    SetStdHandle(std_handles[fd], reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
    // The universal C runtime leaves such a stream without a descriptor and reopens it by name;
    // the older one refuses, and its stream then fails each write quietly.
    FILE* const streams[] = {stdin, stdout, stderr};
    if (_fileno(streams[fd]) < 0)
        std::freopen("NUL", fd == 0 ? "r" : "w", streams[fd]);
}

}  // namespace

void guard_standard_streams()
{
    // Only what leads nowhere is replaced: a console or pipe that works stays. A closed pipe
    // raises no signal here; writes to it just fail.
    for (int fd = 0; fd <= 2; ++fd) {
        if (!leads_somewhere(fd))
            point_at_null_device(fd);
    }
}
