#pragma once

#include <filesystem>
#include <string>

// A fresh folder under the system's temporary folder, removed with its content when the fixture goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::wstring& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Creates a file holding `bytes` through the wide system call, so that any name Windows takes will do.
void create_file(const std::filesystem::path& path, const std::string& bytes = {});

// This test program's own file.
std::filesystem::path this_program();

struct ChildRun {
    unsigned long exit_code = 0;
    std::string output;  // what the child wrote on standard output
};

// How the child's standard streams are set up.
enum class ChildStreams { pipe, none };

// Runs `program` with the full command line `command_line` (its own first element included) in
// `working_dir` and waits for it to end.
ChildRun run_child(const std::filesystem::path& program, const std::wstring& command_line,
                   const std::filesystem::path& working_dir, ChildStreams streams);

// The first element of a command line for a path: quoted, since the path may hold blanks.
std::wstring as_command_word(const std::filesystem::path& path);
