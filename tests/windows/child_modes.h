#pragma once

// Arguments that make a spawned copy of the test program act as a child instead of running tests.
inline constexpr const wchar_t* REPORT_PATHS = L"--report-paths";
inline constexpr const wchar_t* PROBE_STREAMS = L"--probe-streams";
inline constexpr const wchar_t* PROBE_GUARDED_STREAMS = L"--probe-guarded-streams";
