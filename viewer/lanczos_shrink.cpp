#include "viewer/lanczos_shrink.h"

#include <algorithm>
#include <cmath>

using vips::VImage;

namespace {

// vips refuses kernels over 2000 taps, which Lanczos-3 reaches at a factor of about 333.
constexpr double MAX_STAGE_FACTOR = 256.0;

VImage reduce_to(const VImage& picture, QSize target)
{
    return picture.reduce(double(picture.width()) / target.width(), double(picture.height()) / target.height(),
                          VImage::option()->set("kernel", VIPS_KERNEL_LANCZOS3)->set("gap", 0.0));
}

// A side part of the way to `target`, so that neither stage exceeds the largest factor.
int stage_side(int side, int target_side)
{
    const double factor = double(side) / target_side;
    if (factor <= MAX_STAGE_FACTOR)
        return side;
    return std::max(target_side, int(std::ceil(side / std::sqrt(factor))));
}

}  // namespace

VImage lanczos_shrink(const VImage& picture, QSize target)
{
    if (picture.width() == target.width() && picture.height() == target.height())
        return picture;
    // Signed samples keep the kernel's negative lobes between the vertical and the horizontal pass;
    // 8-bit ones would clip them there and brighten every dark line drawn on a light ground.
    VImage staged = picture.cast(VIPS_FORMAT_SHORT);
    for (;;) {
        const QSize stage(stage_side(staged.width(), target.width()), stage_side(staged.height(), target.height()));
        if (stage == QSize(staged.width(), staged.height()))
            return reduce_to(staged, target).cast(VIPS_FORMAT_UCHAR);
        staged = reduce_to(staged, stage);
    }
}
