#include "app/platform/native_names.h"
#include "app/platform/regular_file.h"
#include "tests/windows/windows_test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <span>

namespace fs = std::filesystem;

namespace {

struct NameCase {
    std::wstring native;
    std::string internal;
};

// UTF-16 names and their WTF-8 form: pairs become one four-byte character, unpaired surrogates
// three bytes each.
const NameCase NAME_CASES[] = {
    {L"1-1.png", "1-1.png"},
    {L"Caf\u00E9 \u03A9.png", "Caf\xC3\xA9 \xCE\xA9.png"},
    {L"\U0001D11E clef.png", "\xF0\x9D\x84\x9E clef.png"},
    {std::wstring(L"lone ") + wchar_t(0xD800) + L".png", "lone \xED\xA0\x80.png"},
    {std::wstring(L"lone ") + wchar_t(0xDC80) + L".txt", "lone \xED\xB2\x80.txt"},
    {std::wstring(L"swapped ") + wchar_t(0xDC00) + wchar_t(0xD800), "swapped \xED\xB0\x80\xED\xA0\x80"},
};

TEST(NativeNames, ConvertBothWaysWithoutLoss)
{
    for (const NameCase& c : NAME_CASES) {
        EXPECT_EQ(name_from_native(c.native), c.internal) << c.internal;
        EXPECT_EQ(path_from_name(c.internal).native(), c.native) << c.internal;
    }
}

TEST(NativeNames, BytesThatFormNoCharacterBecomeTheReplacementCharacter)
{
    EXPECT_EQ(path_from_name("a\xFF" "b\xC3").native(), L"a\uFFFDb\uFFFD");
}

// Wine keeps names as UTF-8 on the host and so refuses unpaired surrogates in real files: the
// folder holds the names that it can store.
TEST(NativeNames, NamesListedFromAFolderOpenAgainByTheirInternalForm)
{
    TempFolder folder;
    std::set<std::string> expected;
    for (const NameCase& c : std::span(NAME_CASES).first(3)) {
        ASSERT_NO_THROW(create_file(folder / c.native, "x")) << c.internal;
        expected.insert(c.internal);
    }
    std::set<std::string> listed;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
        listed.insert(file_name_of(entry.path()));
    EXPECT_EQ(listed, expected);
    for (const std::string& name : listed) {
        const OpenedFile opened = open_regular_file(path_in(folder.path(), name));
        EXPECT_TRUE(opened.file) << name << ": " << opened.error;
    }
}

}  // namespace
