/*
 * Starts copies of the test program in its child modes and judges their standard streams from
 * outside, by exit code and by what comes through the pipe.
 */
#include "tests/windows/child_modes.h"
#include "tests/windows/windows_test_support.h"

#include <gtest/gtest.h>

namespace {

ChildRun run_without_streams(const wchar_t* mode)
{
    TempFolder folder;
    const std::filesystem::path program = this_program();
    return run_child(program, as_command_word(program) + L" " + mode, folder.path(), ChildStreams::none);
}

// A program started with no standard handles at all, as a GUI program often is.
TEST(StreamGuard, MakesMissingStandardStreamsWritable)
{
    // The unguarded run has to fail first; if its streams worked already, the zero from the
    // guarded run would prove nothing about the guard.
    ASSERT_NE(run_without_streams(PROBE_STREAMS).exit_code, 0u) << "the streams led somewhere anyway";
    EXPECT_EQ(run_without_streams(PROBE_GUARDED_STREAMS).exit_code, 0u);
}

TEST(StreamGuard, LeavesAWorkingStandardOutputInPlace)
{
    TempFolder folder;
    const std::filesystem::path program = this_program();
    const ChildRun run = run_child(program, as_command_word(program) + L" " + REPORT_PATHS, folder.path(), ChildStreams::pipe);
    EXPECT_EQ(run.exit_code, 0u);
    EXPECT_NE(run.output.find('\n'), std::string::npos) << "nothing arrived through the pipe";
}

}  // namespace
