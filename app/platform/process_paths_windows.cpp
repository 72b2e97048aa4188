#include "app/platform/process_paths.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

struct LocalRelease {
    void operator()(wchar_t** block) const { LocalFree(block); }
};

}  // namespace

fs::path program_start_path()
{
    // The wide command line, split by the same rules the C runtime uses for argv, so names
    // outside the ANSI code page arrive whole.
    int count = 0;
    const std::unique_ptr<wchar_t*, LocalRelease> args(CommandLineToArgvW(GetCommandLineW(), &count));
    if (!args || count < 1)
        return {};
    return fs::path(args.get()[0]);
}

std::optional<fs::path> real_executable_path()
{
    // GetModuleFileNameW cuts the name to fit without saying how long it is: grow until it fits.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0)
            return std::nullopt;
        if (length < name.size()) {
            name.resize(length);
            return fs::path(name);
        }
        name.resize(name.size() * 2);
    }
}
