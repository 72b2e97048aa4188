// A GUI-subsystem program, as the viewer is on Windows: spawned by gui_subsystem_test.
#include "app/platform/output_stream.h"
#include "app/platform/stream_guard.h"
#include "tests/windows/child_modes.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cwchar>

namespace {

constexpr char LINE[] = "echoed\n";

// Guards the streams as the viewer does, then writes a line as its log echo does: 0 when the
// whole line was taken, 1 when the write failed.
int echo_line()
{
    guard_standard_streams();
    const std::int64_t written = write_with_wait(STANDARD_OUTPUT, LINE, sizeof LINE - 1, std::chrono::milliseconds(10));
    return written == static_cast<std::int64_t>(sizeof LINE - 1) ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc == 2 && std::wcscmp(argv[1], REPORT_STANDARD_OUTPUT) == 0) {
        const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE ? 1 : 0;
    }
    return echo_line();
}
