#include "tests/support/spread_fixture.h"

using vips::VImage;

VImage comic_spread(bool transparent)
{
    const int width = 4000, height = 2800;
    const VImage xy = VImage::xyz(width, height);
    const VImage ink = ((xy[0] % 650) < 5) | ((xy[1] % 460) < 5) | (((xy[0] * 3 + xy[1] * 7) % 997) < 2);
    const VImage flat = VImage::bandjoin({(xy[0] / 650) * 40 + 60, (xy[1] / 460) * 30 + 80, xy[0] / 20 % 200 + 30});
    const VImage colour = ink.ifthenelse(VImage::black(width, height, VImage::option()->set("bands", 3)), flat);
    const VImage spread = transparent ? colour.bandjoin(((xy[0] - width / 2).abs() < 60).ifthenelse(0, 255)) : colour;
    return spread.cast(VIPS_FORMAT_UCHAR).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}
