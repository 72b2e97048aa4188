#include "app/platform/native_names.h"
#include "app/platform/process_paths.h"
#include "app/platform/stream_guard.h"
#include "app/rules/base_dir.h"
#include "tests/windows/child_modes.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <io.h>
#include <string>

namespace {

void print_line(const std::filesystem::path& path)
{
    std::fputs((name_from_native(path.native()) + "\n").c_str(), stdout);
}

// What the seams tell a program that was started as the parent chose.
int report_paths()
{
    guard_standard_streams();
    print_line(program_start_path());
    print_line(real_executable_path().value_or(L"<none>"));
    print_line(resource_base_path());
    return std::fflush(stdout) == 0 ? 0 : 1;
}

bool leads_somewhere(int fd)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// 0 when every standard descriptor and system handle leads somewhere; a bit for each that does not.
// Writing a line first shows that a stream without a target does no harm.
int probe_streams()
{
    std::fputs("line\n", stdout);
    std::fflush(stdout);
    int missing = 0;
    const DWORD std_handles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (int fd = 0; fd <= 2; ++fd) {
        const HANDLE handle = GetStdHandle(std_handles[fd]);
        const bool known = handle != nullptr && handle != INVALID_HANDLE_VALUE;
        missing |= (leads_somewhere(fd) && known) ? 0 : 1 << fd;
    }
    return missing;
}

}  // namespace

// Spawned copies of this program run one of the child modes instead of the tests.
int wmain(int argc, wchar_t* argv[])
{
    if (argc == 2 && std::wcscmp(argv[1], REPORT_PATHS) == 0)
        return report_paths();
    if (argc == 2 && std::wcscmp(argv[1], PROBE_GUARDED_STREAMS) == 0) {
        guard_standard_streams();
        return probe_streams();
    }
    if (argc == 2 && std::wcscmp(argv[1], PROBE_STREAMS) == 0)
        return probe_streams();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
