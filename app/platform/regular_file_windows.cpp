#include "app/platform/regular_file.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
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

std::int64_t as_int64(LARGE_INTEGER value) { return std::int64_t(value.QuadPart); }

// The identity of a disk file that is no folder; none for anything else: character devices
// ("NUL", "CON") and pipes report other types.
std::optional<FileIdentity> identity_of(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO times{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)
        || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
        || !GetFileInformationByHandleEx(handle, FileBasicInfo, &times, sizeof times))
        return std::nullopt;
    // Times in 100 ns steps; the change time moves with every write and rename, as a copy's does not.
    return FileIdentity{info.dwVolumeSerialNumber,
                        (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                        (std::uintmax_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
                        as_int64(times.LastWriteTime) * 100, as_int64(times.ChangeTime) * 100};
}

// Backup semantics let a folder open too, so that it is refused as what it is rather than with
// "access denied". Opening a pipe or a device never waits for a partner.
Handle open_for(const std::filesystem::path& path, DWORD access)
{
    const HANDLE raw = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    return Handle(raw == INVALID_HANDLE_VALUE ? nullptr : raw);
}

}  // namespace

std::int64_t RegularFile::read_at(std::uint64_t offset, void* buffer, std::size_t length) const
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
    OVERLAPPED at{};
    at.Offset = DWORD(offset);
    at.OffsetHigh = DWORD(offset >> 32);
    DWORD got = 0;
    if (ReadFile(handle, buffer, DWORD(std::min<std::size_t>(length, 1u << 30)), &got, &at))
        return std::int64_t(got);
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

OpenedFile open_regular_file(const std::filesystem::path& path)
{
    Handle handle = open_for(path, GENERIC_READ);
    if (!handle)
        return failed(system_message(GetLastError()));
    const std::optional<FileIdentity> identity = identity_of(handle.get());
    if (!identity)
        return failed("not a regular file");
    // From here on the C runtime descriptor owns the handle.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return failed("no file descriptor left");
    handle.release();
    return {RegularFile(fd, *identity), {}};
}

std::optional<FileIdentity> regular_file_identity(const std::filesystem::path& path)
{
    // No data access is asked for, so nothing is read and nothing waits.
    const Handle handle = open_for(path, 0);
    return handle ? identity_of(handle.get()) : std::nullopt;
}
