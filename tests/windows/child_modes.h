#pragma once

// Arguments that make a spawned copy of the test program act as a child instead of running tests.
inline constexpr const wchar_t* REPORT_PATHS = L"--report-paths";
inline constexpr const wchar_t* PROBE_STREAMS = L"--probe-streams";
inline constexpr const wchar_t* PROBE_GUARDED_STREAMS = L"--probe-guarded-streams";
// For the GUI-subsystem probe: exit code 1 when the system gave no standard output handle.
inline constexpr const wchar_t* REPORT_STANDARD_OUTPUT = L"--report-standard-output";
