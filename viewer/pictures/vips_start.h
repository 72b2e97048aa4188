#pragma once

// Starts libvips the first time it is called; later calls do nothing.
// Starting it loads several plugin modules, which costs about a tenth of a second, so the program
// pays that only when it first shows a picture. Throws std::runtime_error when it cannot start.
void ensure_vips_started();
