#include "app/rules/file_names.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

TEST(FileNames, SortByCodePointNotByUtf16UnitNorByByte)
{
    // U+FF21 (fullwidth A) sorts before U+1F600, though its UTF-16 unit is the larger.
    // A stray byte 0x80 stands for U+DC80: after U+00E9 although its byte is the smaller,
    // and before U+E000.
    Names names = {"\xF0\x9F\x98\x80.png", "\xEF\xBC\xA1.png", "\xEE\x80\x80.png", "\x80.png", "\xC3\xA9.png",
                   "z.png"};
    names = sorted_by_code_point(std::move(names));
    const Names expected = {"z.png", "\xC3\xA9.png", "\x80.png", "\xEE\x80\x80.png", "\xEF\xBC\xA1.png",
                            "\xF0\x9F\x98\x80.png"};
    EXPECT_EQ(names, expected);
}

// Names that Windows gives as UTF-16 arrive as WTF-8; an unpaired surrogate must still sort
// between U+D7FF and U+E000, and in its own order among the others.
TEST(FileNames, UnpairedSurrogatesInWtf8SortInCodePointOrder)
{
    Names names = {"\xEE\x80\x80", "\xED\xBF\xBF", "\xED\xA0\x80", "\xED\x9F\xBF", "\xED\xB2\x80"};
    names = sorted_by_code_point(std::move(names));
    const Names expected = {"\xED\x9F\xBF", "\xED\xA0\x80", "\xED\xB2\x80", "\xED\xBF\xBF", "\xEE\x80\x80"};
    EXPECT_EQ(names, expected);
}

TEST(FileNames, DecodeUtf8AndEscapeEveryOtherByte)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::u32string expected;
    };
    const Case cases[] = {
        {"ASCII", "a.png", U"a.png"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
        {"stray continuation byte", "a\x80", {U'a', 0xDC80}},
        {"overlong slash", "\xC0\xAF", {0xDCC0, 0xDCAF}},
        {"encoded surrogate", "\xED\xA0\x80", {0xDCED, 0xDCA0, 0xDC80}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {0xDCF4, 0xDC90, 0xDC80, 0xDC80}},
        {"cut-off sequence before ASCII", "\xE2\x82z", {0xDCE2, 0xDC82, U'z'}},
        {"cut-off sequence at the end", "z\xF0\x9F", {U'z', 0xDCF0, 0xDC9F}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decode_name(c.bytes), c.expected) << c.what;
}

TEST(FileNames, DisplayFormsShowUndecodableBytesAsReplacementCharacters)
{
    EXPECT_EQ(display_name("caf\xc3\xa9 1-1.png"), QString::fromUtf16(u"café 1-1.png"));
    EXPECT_EQ(display_path("/tmp/caf\xe9/1.png"), QString::fromUtf16(u"/tmp/caf\ufffd/1.png"));
}

}  // namespace
