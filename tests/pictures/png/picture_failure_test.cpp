/*
 * Checks the texts that picture failures put in the log: one fixed text for each kind, followed by
 * a colon and the detail if there is one.
 */
#include "viewer/pictures/png/picture_failure.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Kind = PictureFailure::Kind;

}  // namespace

// A reader who greps the log for a kind's text must find that kind and no other.
TEST(PictureFailure, EveryKindHasATextOfItsOwn)
{
    std::set<std::string> texts;
    // Walks the enumeration by number, so `none` has to stay its first value and `stopped` its
    // last; a kind added after `stopped` would go unchecked.
    for (int k = int(Kind::none); k <= int(Kind::stopped); ++k) {
        const std::string text = failure_text(Kind(k));
        EXPECT_FALSE(text.empty()) << k;
        EXPECT_EQ(text.find(':'), std::string::npos) << text << ": a colon would blur where the detail begins";
        EXPECT_TRUE(texts.insert(text).second) << text << " is given to two kinds";
    }
}

TEST(PictureFailure, TheLogShowsTheFixedTextThenTheDetail)
{
    const struct {
        Kind kind;
        std::string detail;
        const char* text;
    } cases[] = {
        {Kind::bad_crc, chunk_at("IDAT", 1234), "bad CRC: chunk IDAT at byte 1234"},
        {Kind::bad_filter, "9", "unknown row filter type: 9"},
        {Kind::stopped, "", "stopped"},
    };
    for (const auto& c : cases)
        EXPECT_EQ((PictureFailure{c.kind, c.detail}.text()), c.text);
    EXPECT_EQ(out_of_memory().text(), "not enough memory");
    // Truth depends on the kind and not on the detail: `stopped` counts as a failure with an empty
    // one.
    EXPECT_FALSE(PictureFailure());
    EXPECT_TRUE((PictureFailure{Kind::stopped, {}}));
}
