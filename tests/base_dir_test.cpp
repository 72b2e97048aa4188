/*
 * Passes unconditionally; building it still proves that the header compiles.
 */
#include "app/base_dir.h"
#include <gtest/gtest.h>
TEST(BaseDir, Placeholder) { SUCCEED(); }
