#pragma once

#include <vips/vips8>

// A 4000 × 2800 picture like a coloured comic spread: flat panels, ink lines and a gradient;
// `transparent` cuts a see-through gutter down the middle.
vips::VImage comic_spread(bool transparent);
