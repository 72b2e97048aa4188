#include "app/regular_file.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <memory>
#include <string>
#include <type_traits>

void RegularFile::close_descriptor(int fd)
{
    _close(fd);
}

namespace {

struct HandleClose {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleClose>;

struct LocalRelease {
    void operator()(char* text) const { LocalFree(text); }
};

// The system's own words for an error, without the line break that it ends them with.
std::string system_message(DWORD error)
{
    char* text = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    const DWORD length = FormatMessageA(flags, nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    const std::unique_ptr<char, LocalRelease> owned(text);
    std::string message = length ? std::string(text, length) : "error " + std::to_string(error);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message;
}

OpenedFile failed(std::string why)
{
    return {std::nullopt, std::move(why)};
}

// A disk file that is no folder: character devices ("NUL", "CON") and pipes report other types.
bool is_regular(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info)
           && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

OpenedFile open_regular_file(const std::filesystem::path& path)
{
    // Backup semantics let a folder open too, so that it is refused as what it is rather than
    // with "access denied". Opening a pipe or a device never waits for a partner.
    const HANDLE raw = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (raw == INVALID_HANDLE_VALUE)
        return failed(system_message(GetLastError()));
    Handle handle(raw);
    if (!is_regular(handle.get()))
        return failed("not a regular file");
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle.get(), &size))
        return failed(system_message(GetLastError()));
    // From here on the C runtime descriptor owns the handle.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return failed("no file descriptor left");
    handle.release();
    return {RegularFile(fd, std::uintmax_t(size.QuadPart)), {}};
}
