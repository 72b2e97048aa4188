/*
 * Gives the Windows tests scratch folders, files made through the wide API, and child processes
 * whose output and exit code can be examined. System handles are owned by a unique_ptr type, so
 * they are closed when a step throws. A failed call that matters becomes a std::system_error
 * carrying the last Windows error.
 */
#define WIN32_LEAN_AND_MEAN

#include "tests/windows/windows_test_support.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <type_traits>

namespace fs = std::filesystem;

namespace {

struct HandleClose {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleClose>;

// CreateFileW reports failure as INVALID_HANDLE_VALUE, not as null.
Handle opened(HANDLE handle)
{
    return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

[[noreturn]] void fail(const char* what)
{
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

// Ends when ReadFile fails or yields no bytes, which for a pipe happens once the last write handle
// is closed. Output longer than the 4096-byte buffer is gathered piece by piece.
std::string read_to_end(HANDLE pipe)
{
    std::string output;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
        output.append(buffer, got);
    return output;
}

}  // namespace

TempFolder::TempFolder()
{
    static std::atomic<int> counter{0};
    // Wine hands out the same process ids in every prefix session, so the clock keeps runs apart.
    path_ = fs::temp_directory_path() / (L"tnwl-" + std::to_wstring(GetCurrentProcessId()) + L"-"
                                         + std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(counter++));
    fs::create_directories(path_);
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    // The error_code overload keeps a file that cannot be deleted from throwing out of the
    // destructor.
    fs::remove_all(path_, ec);
}

void create_file(const fs::path& path, const std::string& bytes)
{
    // CREATE_NEW makes the call fail if the name exists, so a test cannot silently overwrite a
    // file.
    const Handle file = opened(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    if (!file)
        fail(("CreateFileW " + std::to_string(path.native().size()) + " units").c_str());
    DWORD written = 0;
    if (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        fail("WriteFile");
}

fs::path this_program()
{
    // The call returns the length without the terminator, and resizing to it trims the buffer.
    std::wstring name(32768, L'\0');
    name.resize(GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size())));
    return name;
}

std::wstring as_command_word(const fs::path& path)
{
    return L"\"" + path.native() + L"\"";
}

ChildRun run_child(const fs::path& program, const std::wstring& command_line, const fs::path& working_dir,
                   ChildStreams streams)
{
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE read_end = nullptr, write_end = nullptr;
    if (streams == ChildStreams::pipe && !CreatePipe(&read_end, &write_end, &inheritable, 0))
        fail("CreatePipe");
    Handle reader(read_end), writer(write_end);
    // Only the write end may pass to the child; the read end stays private to this process.
    if (reader)
        SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write_end;
    PROCESS_INFORMATION info{};
    // CreateProcessW may write into its command line, so it gets a copy.
    std::wstring mutable_line = command_line;
    if (!CreateProcessW(program.c_str(), mutable_line.data(), nullptr, nullptr, streams == ChildStreams::pipe,
                        streams == ChildStreams::pipe ? CREATE_NO_WINDOW : DETACHED_PROCESS, nullptr, working_dir.c_str(), &startup, &info))
        fail("CreateProcessW");
    const Handle process(info.hProcess), thread(info.hThread);
    // The parent's write end must be closed before reading, or the pipe would never report its end
    // and read_to_end would hang.
    writer.reset();

    ChildRun run;
    // Reading comes before waiting: a child that fills the pipe blocks until someone drains it,
    // and would never exit.
    if (reader)
        run.output = read_to_end(reader.get());
    WaitForSingleObject(process.get(), INFINITE);
    GetExitCodeProcess(process.get(), &run.exit_code);
    return run;
}
