#include "viewer/lanczos_shrink.h"

#include <algorithm>
#include <cmath>

using vips::VImage;

namespace {

// vips refuses kernels over 2000 taps, which Lanczos-3 reaches at a factor of about 333.
constexpr double MAX_STAGE_FACTOR = 256.0;

// Beyond about 4.6, vips 8.14's integer kernels no longer sum to one and a white page turns grey
// by a level or two; floats stay exact, at about twice the cost.
constexpr double MAX_INTEGER_FACTOR = 4.0;

VImage reduce_to(const VImage& picture, QSize target)
{
    const auto lanczos3 = [] { return VImage::option()->set("kernel", VIPS_KERNEL_LANCZOS3)->set("gap", 0.0); };
    // Across first: every later step then works on a picture already as narrow as the result,
    // which keeps a streamed giant's buffers small.
    VImage out = picture;
    if (out.width() != target.width())
        out = out.reduceh(double(out.width()) / target.width(), lanczos3());
    if (out.height() != target.height())
        out = out.reducev(double(out.height()) / target.height(), lanczos3());
    return out;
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
    const double factor = std::max(double(picture.width()) / target.width(), double(picture.height()) / target.height());
    // Signed or float samples keep the kernel's negative lobes between the two passes; 8-bit ones
    // would clip them there and brighten every dark line drawn on a light ground.
    const bool integer = factor <= MAX_INTEGER_FACTOR;
    VImage staged = picture.cast(integer ? VIPS_FORMAT_SHORT : VIPS_FORMAT_FLOAT);
    for (;;) {
        const QSize stage(stage_side(staged.width(), target.width()), stage_side(staged.height(), target.height()));
        if (stage == QSize(staged.width(), staged.height())) {
            const VImage shrunk = reduce_to(staged, target);
            return (integer ? shrunk : shrunk.rint()).cast(VIPS_FORMAT_UCHAR);
        }
        staged = reduce_to(staged, stage);
    }
}
