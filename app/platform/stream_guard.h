#pragma once

// Kept free of Qt: one implementation per platform, chosen by the build.

// Makes the standard streams safe to use whatever the program was started with: a stream that
// is missing is pointed at the null device, and a reader who goes away cannot end the program.
void guard_standard_streams();
