#include "app/platform/native_names.h"

#include <gtest/gtest.h>

namespace {

// Here a name is its bytes: whatever they are, they come back unchanged and name the same file.
TEST(NativeNames, KeepTheBytesExactly)
{
    for (const std::string name : {"1-1.png", "caf\xC3\xA9.txt", "caf\xE9.png", "\xED\xA0\x80\xFF"}) {
        EXPECT_EQ(name_from_native(name), name);
        EXPECT_EQ(path_in("/comics/Orvel 1", name).native(), "/comics/Orvel 1/" + name);
        EXPECT_EQ(file_name_of(path_in("/comics", name)), name);
    }
}

}  // namespace
