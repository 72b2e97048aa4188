/*
 * Checks the size predicted for a picture in a new box, given the box it was made for. In these
 * cases a picture that fills its old box in one direction is scaled to the new one, 880x440
 * becoming 680x340, while one smaller than its old box both ways can only shrink.
 */
#include "viewer/pictures/stand_in_size.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

TEST(StandInSize, TheSizeTheExactPictureWillHave)
{
    // The rounding case gives 293 * 100 / 879 = 33.3, so 33.
    const struct {
        const char* what;
        QSize picture, made_for, box, expected;
    } cases[] = {
        {"shrunk to its box, a smaller box", {880, 440}, {880, 460}, {680, 380}, {680, 340}},
        {"shrunk to its box, a larger box", {880, 440}, {880, 460}, {1760, 1000}, {1760, 880}},
        {"limited by height, then by width", {460, 460}, {880, 460}, {300, 600}, {300, 300}},
        {"the page at its own size keeps it where it fits", {400, 300}, {880, 460}, {1760, 1000}, {400, 300}},
        {"the page at its own size shrinks where it does not", {400, 300}, {880, 460}, {200, 460}, {200, 150}},
        {"proportions rounded as the shrink rounds them", {879, 293}, {879, 460}, {100, 100}, {100, 33}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stand_in_size(c.picture, c.made_for, c.box), c.expected);
    }
}
