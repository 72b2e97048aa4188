/*
 * Asks /proc for both paths.
 */
#include "app/platform/process_paths.h"

#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

fs::path program_start_path()
{
    std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
    std::string first;
    // Arguments there end in NUL, so a name with a line break stays whole; an unreadable file
    // gives an empty path.
    std::getline(cmdline, first, '\0');
    return first;
}

std::optional<fs::path> real_executable_path()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::nullopt;
    return exe;
}
