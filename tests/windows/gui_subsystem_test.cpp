#include "tests/windows/child_modes.h"
#include "tests/windows/windows_test_support.h"

#include <gtest/gtest.h>

namespace {

std::filesystem::path probe()
{
    return this_program().parent_path() / L"gui_subsystem_probe.exe";
}

ChildRun run_probe(const std::wstring& arguments, ChildStreams streams)
{
    TempFolder folder;
    return run_child(probe(), as_command_word(probe()) + arguments, folder.path(), streams);
}

struct GuiCase {
    const char* name;
    ChildStreams streams;
    unsigned long missing_output;  // what REPORT_STANDARD_OUTPUT answers
    const char* echoed;
};

class GuiSubsystem : public ::testing::TestWithParam<GuiCase> {};

// A GUI-subsystem program has a standard output only when its starter hands it one; the log echo
// reaches that one, and without one it writes nowhere and does not fail.
TEST_P(GuiSubsystem, EchoesToTheStandardOutputItWasGiven)
{
    const GuiCase& c = GetParam();
    EXPECT_EQ(run_probe(L" " + std::wstring(REPORT_STANDARD_OUTPUT), c.streams).exit_code, c.missing_output);
    const ChildRun run = run_probe(L"", c.streams);
    EXPECT_EQ(run.exit_code, 0u);
    EXPECT_EQ(run.output, c.echoed);
}

INSTANTIATE_TEST_SUITE_P(Streams, GuiSubsystem,
                         ::testing::Values(GuiCase{"pipe", ChildStreams::pipe, 0, "echoed\n"},
                                           GuiCase{"none", ChildStreams::none, 1, ""}),
                         [](const ::testing::TestParamInfo<GuiCase>& info) { return std::string(info.param.name); });

}  // namespace
