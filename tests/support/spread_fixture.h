#pragma once

#include "tests/support/png_fixtures.h"

// A 4000 × 2800 picture like a coloured comic spread: flat panels, ink lines and a gradient;
// `transparent` cuts a see-through gutter down the middle.
PngPicture comic_spread(bool transparent);
