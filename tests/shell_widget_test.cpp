/*
 * A single test that passes once this header compiles and the program links.
 */
#include "app/comic_viewer_app.h"
#include <gtest/gtest.h>
TEST(Shell, Placeholder) { SUCCEED(); }
