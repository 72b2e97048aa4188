/*
 * Checks the geometry of a page shown whole or as halves: the rectangle each part covers, and the
 * scale that fits it in a box without enlarging.
 */
#include "viewer/rules/page_part.h"

#include <gtest/gtest.h>

TEST(PagePart, TheHalvesMeetAtTheMiddleColumnAndAreNeverEmpty)
{
    // Of 1001 columns the left half gets 500 and the right the odd one too, 501. A single column
    // cannot be split, so both halves show it.
    const struct {
        QSize page;
        PagePart part;
        QRect rect;
    } cases[] = {
        {{2000, 1000}, PagePart::whole, {0, 0, 2000, 1000}},
        {{2000, 1000}, PagePart::left_half, {0, 0, 1000, 1000}},
        {{2000, 1000}, PagePart::right_half, {1000, 0, 1000, 1000}},
        {{1001, 7}, PagePart::left_half, {0, 0, 500, 7}},
        {{1001, 7}, PagePart::right_half, {500, 0, 501, 7}},
        {{2, 3}, PagePart::right_half, {1, 0, 1, 3}},
        {{1, 3}, PagePart::left_half, {0, 0, 1, 3}},
        {{1, 3}, PagePart::right_half, {0, 0, 1, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(part_rect(c.page, c.part), c.rect) << c.page.width() << " " << int(c.part);
}

TEST(PagePart, BothHalvesOfASpreadShareTheScaleThatFitsTheWiderOne)
{
    // The whole is 0.44 from 880 / 2000; a half is 1000 wide, so 460 / 1000 limits it to 0.46. At
    // 2001 the wider half of 1001 just fits its box at 1.0.
    const struct {
        QSize page;
        QSize box;
        double whole;
        double half;
    } cases[] = {
        {{2000, 1000}, {880, 460}, 0.44, 0.46},   // a landscape box: the height limits a half
        {{2000, 1000}, {400, 900}, 0.2, 0.4},     // a portrait one: the width
        {{2001, 1000}, {1001, 2000}, 1001.0 / 2001, 1.0},
        {{600, 400}, {1000, 800}, 1.0, 1.0},      // never enlarged
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(part_fitted_scale(c.page, PagePart::whole, c.box), c.whole);
        EXPECT_DOUBLE_EQ(part_fitted_scale(c.page, PagePart::left_half, c.box), c.half);
        EXPECT_DOUBLE_EQ(part_fitted_scale(c.page, PagePart::right_half, c.box), c.half);
    }
    // Rounded up, so this is the wider half.
    EXPECT_EQ(half_size({2001, 10}), QSize(1001, 10));
    EXPECT_EQ(fit_of(PagePart::whole), PageFit::whole);
    EXPECT_EQ(fit_of(PagePart::right_half), PageFit::halves);
}
