#include "app/platform/output_stream.h"

#include <windows.h>

#include <algorithm>
#include <io.h>

namespace {

// Small enough that a non-waiting pipe with any room takes it whole.
constexpr std::size_t CHUNK = 4096;

}  // namespace

std::int64_t write_with_wait(int fd, const char* data, std::size_t size, std::chrono::milliseconds wait)
{
    const HANDLE handle = HANDLE(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    // A pipe nobody reads would otherwise hold the writer for good; in non-waiting mode a full
    // pipe takes nothing and the writer looks again.
    if (GetFileType(handle) == FILE_TYPE_PIPE) {
        DWORD mode = PIPE_NOWAIT;
        SetNamedPipeHandleState(handle, &mode, nullptr, nullptr);
    }
    DWORD written = 0;
    if (!WriteFile(handle, data, DWORD(std::min(size, CHUNK)), &written, nullptr))
        return -1;
    if (written == 0)
        Sleep(DWORD(wait.count()));
    return written;
}
