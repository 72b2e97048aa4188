/*
 * Computes a frame of the intro from its index alone, so frames can be made in any order and
 * nothing carries over between them. The layers go down from back to front: sky, land, title,
 * Orvel, notes and sparkle. The frame constants and the two title calls set the timing, and
 * orvel_x ties the notes and the sparkle to where he stands. Figures are maps of letters looked up
 * in PALETTE, while sky, land and sparkle are set pixel by pixel.
 */
#include "tools/intro_frames.h"

#include "tools/pixel_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace {

// Case matters: r and t are the darker shades of R and T. A new letter in the maps below needs an
// entry here; the dots have none.
const std::map<char, QRgb> PALETTE = {
    {'K', qRgb(0x1d, 0x1a, 0x2f)}, {'R', qRgb(0xd9, 0x46, 0x3b)}, {'r', qRgb(0xa3, 0x30, 0x2c)},
    {'C', qRgb(0xf4, 0xe6, 0xc4)}, {'Y', qRgb(0xf7, 0xc9, 0x48)}, {'T', qRgb(0x3f, 0xa7, 0xa0)},
    {'t', qRgb(0x2c, 0x7d, 0x78)}, {'B', qRgb(0xcd, 0xeb, 0xd9)}, {'W', qRgb(0xff, 0xff, 0xff)},
    {'O', qRgb(0xf0, 0x8a, 0x3c)}, {'p', qRgb(0xf2, 0x9b, 0xb0)}, {'S', qRgb(0xc8, 0xd0, 0xe0)},
};

// Orvel facing right; the last three rows are his legs and change while he walks.
constexpr std::string_view ORVEL_BODY[] = {
    "............KK....",
    "...........KYYK...",
    "...........KYYK...",
    "..........KRKK....",
    ".........KRRK.....",
    "........KCCCK.....",
    "........KRRRK.....",
    ".......KRRRRrK....",
    ".......KCCCCCK....",
    "......KRRRRRrrK...",
    "....KKCCCCCCCCCKK.",
    "...KTTKKKKKKKKKTTK",
    "..KTTTTTTKWWKTWWK.",
    "..KTTTTTTKWKKTWKK.",
    ".KTTTTTTTpKKTTKOOK",
    ".KtTTTTTTTTTTTOOK.",
    ".KtTTTBBBBBBTTKK..",
    "KTtTTBBBBBBBBTTK..",
    "KtTtTBBBBBBBBTTK..",
    ".KttTBBBBBBBBTK...",
    ".KttTTBBBBBBTTK...",
    "..KttTTTTTTTTK....",
    "...KKttttttKK.....",
};
constexpr std::string_view LEGS_STANDING[] = {
    "....KOK..KOK......",
    "...KOOOK.KOOOK....",
    "...KKKK..KKKK.....",
};
constexpr std::string_view LEGS_STRIDE[] = {
    "...KOK....KOK.....",
    "..KOOOK...KOOOK...",
    "..KKKK....KKKK....",
};
constexpr std::string_view LEGS_PASSING[] = {
    ".....KOKKOK.......",
    "....KOOOOOOK......",
    "....KKKKKKK.......",
};
// 23 body rows and 3 leg rows give 26. The three leg maps need the same number of rows, or the
// feet would leave the ground during the walk.
constexpr int ORVEL_H = static_cast<int>(std::size(ORVEL_BODY) + std::size(LEGS_STANDING));

constexpr std::string_view NOTE[] = {
    "..YY",
    "..YC",
    "..Y.",
    "..Y.",
    "YYY.",
    "YCY.",
    "YY..",
};

constexpr int GROUND_Y = 150;
constexpr int WALK_END_FRAME = 54;
constexpr int WHISTLE_FRAME = 58;
constexpr int TWINKLE_FRAME = 68;

struct Star {
    int x, y, phase;
};
constexpr Star STARS[] = {
    {12, 14, 0}, {37, 41, 3}, {58, 9, 7}, {83, 27, 1}, {104, 6, 5}, {131, 38, 2}, {157, 11, 6},
    {176, 44, 4}, {199, 19, 0}, {221, 7, 3}, {247, 33, 5}, {268, 12, 1}, {296, 28, 7}, {309, 52, 2},
    {24, 63, 6}, {71, 79, 4}, {289, 74, 0}, {252, 91, 3}, {9, 95, 5}, {142, 88, 1},
};

void set(QImage& image, int x, int y, QRgb colour)
{
    if (image.valid(x, y))
        image.setPixel(x, y, colour);
}

void paint_sky(QImage& image, int frame)
{
    for (const Star& s : STARS) {
        // A star shines for 6 frames out of 48. Phase 3 makes frame / 6 + 3 a multiple of 8 in
        // frames 30 to 35 and again in 78 to 83.
        const bool bright = (frame / 6 + s.phase) % 8 == 0;
        set(image, s.x, s.y, bright ? qRgb(255, 255, 255) : qRgb(0x6a, 0x70, 0x9a));
        if (bright) {
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                set(image, s.x + dx, s.y + dy, qRgb(0x8a, 0x90, 0xc0));
        }
    }
    // A crescent moon: a disc with a second, sky-coloured disc bitten out of it.
    const int mx = 272, my = 96, r = 11;
    // The second disc has its centre 5 left and 3 down, so the lit edge lies on the upper right.
    // Bitten pixels are skipped, which leaves the sky as it was.
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r && (x + 5) * (x + 5) + (y - 3) * (y - 3) > r * r)
                set(image, mx + x, my + y, y < 0 ? qRgb(0xfb, 0xf1, 0xc8) : qRgb(0xf0, 0xdc, 0x9a));
}

// Short dashes under the moon, narrowing towards the far shore.
bool moon_ripple(int x, int y)
{
    // Row 0 is the tarn's far edge. Of its 12 rows, 1, 4, 7 and 10 carry dashes: row 1 within x
    // 268 to 276, row 10 within 259 to 285. A dash is 4 pixels on and 3 off, shifted with the row
    // so that they don't line up.
    const int row = y - (GROUND_Y + 8);
    const int half = 4 + row;
    return row % 3 == 1 && std::abs(x - 272) < half && (x + row * 5) % 7 < 4;
}

void paint_land(QImage& image)
{
    const QRgb hill = qRgb(0x17, 0x2c, 0x3a), ground = qRgb(0x22, 0x4a, 0x3c), grass = qRgb(0x3b, 0x7d, 0x4f);
    for (int x = 0; x < INTRO_FRAME_W; ++x) {
        // The two waves add up to 13 at most, so the hilltops stay between y 115 and 141: below
        // the moon, which ends at 107, and above the ground at 150.
        const int top = 128 + static_cast<int>(std::lround(8 * std::sin(x / 37.0) + 5 * std::sin(x / 13.0 + 1)));
        for (int y = top; y < GROUND_Y; ++y)
            set(image, x, y, hill);
        set(image, x, GROUND_Y, grass);
        for (int y = GROUND_Y + 1; y < INTRO_FRAME_H; ++y)
            set(image, x, y, ground);
    }
    // The tarn, with the moon's reflection broken into ripples.
    for (int y = GROUND_Y + 8; y < GROUND_Y + 20; ++y)
        for (int x = 196; x < 318; ++x)
            set(image, x, y, moon_ripple(x, y) ? qRgb(0xf0, 0xdc, 0x9a) : qRgb(0x1b, 0x3f, 0x63));
}

// Letters fall into place one after another, with a one-pixel bounce when they land.
int drop_offset(int frame, int appear)
{
    // A letter not yet due gets -1000, which paint_title_line takes as the sign to skip it. Later
    // frames stay at the table's last entry, 0, so a landed letter rests.
    const int t = frame - appear;
    if (t < 0)
        return -1000;
    constexpr std::array<int, 8> FALL{-24, -15, -8, -3, 0, 1, 1, 0};
    return FALL[static_cast<std::size_t>(std::min(t, static_cast<int>(FALL.size()) - 1))];
}

void paint_title_line(QImage& image, int frame, std::string_view line, int y, int scale, int first_frame, int step)
{
    const int x0 = (INTRO_FRAME_W - pixel_text_width(line, scale)) / 2;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const int dy = drop_offset(frame, first_frame + static_cast<int>(i) * step);
        if (dy < -100)
            continue;
        const int x = x0 + static_cast<int>(i) * 6 * scale;
        const std::string_view letter = line.substr(i, 1);
        // The shadow goes first, or it would cover the letter.
        paint_pixel_text(image, {x + 1, y + dy + 2}, letter, scale, qRgb(0x5a, 0x21, 0x3b), qRgb(0x3a, 0x14, 0x2b));
        paint_pixel_text(image, {x, y + dy}, letter, scale, qRgb(0xff, 0xe0, 0x7a), qRgb(0xf0, 0x7a, 0x3c));
    }
}

std::span<const std::string_view> legs_for(int frame)
{
    if (frame >= WALK_END_FRAME)
        return LEGS_STANDING;
    switch ((frame / 3) % 4) {
    case 0: return LEGS_STRIDE;
    case 2: return LEGS_STRIDE;
    default: return LEGS_PASSING;
    }
}

// Starts at -20, with the 18-pixel-wide figure wholly off the left edge, and stays at 88 from
// frame 54 on.
int orvel_x(int frame) { return -20 + 2 * std::min(frame, WALK_END_FRAME); }

void paint_orvel(QImage& image, int frame)
{
    const int x = orvel_x(frame);
    // The body rises a pixel while legs_for gives the passing legs, in frames 3 to 5 for instance.
    // The legs get that pixel back below, so the feet stay on rows 148 to 150.
    const bool bob = frame < WALK_END_FRAME && (frame / 3) % 2 == 1;
    const int top = GROUND_Y + 1 - ORVEL_H - (bob ? 1 : 0);
    const int body_h = static_cast<int>(std::size(ORVEL_BODY));
    paint_pixel_map(image, {x, top}, {ORVEL_BODY, PALETTE});
    paint_pixel_map(image, {x, top + body_h + (bob ? 1 : 0)}, {legs_for(frame), PALETTE});
}

void paint_notes(QImage& image, int frame)
{
    for (int n = 0; n < 3; ++n) {
        // The notes start in frames 58, 64 and 70. Each rises a pixel per frame and is dropped
        // once t passes 20.
        const int t = frame - WHISTLE_FRAME - n * 6;
        if (t < 0 || t > 20)
            continue;
        const int x = orvel_x(frame) + 20 + n * 7 + static_cast<int>(std::lround(2 * std::sin(t / 2.0)));
        const int y = GROUND_Y - 18 - t;
        paint_pixel_map(image, {x, y}, {NOTE, PALETTE});
    }
}

// A four-pointed sparkle on the pompom that grows, shrinks and flares again.
void paint_twinkle(QImage& image, int frame)
{
    const int t = frame - TWINKLE_FRAME;
    if (t < 0)
        return;
    constexpr std::array<int, 8> SIZE{1, 2, 4, 6, 4, 2, 3, 5};
    // Each size holds for 2 frames, so the cycle that starts in frame 68 begins again in 84.
    const int arm = SIZE[static_cast<std::size_t>((t / 2) % SIZE.size())];
    const int cx = orvel_x(frame) + 12, cy = GROUND_Y - ORVEL_H + 2;
    for (int i = -arm; i <= arm; ++i) {
        const QRgb c = std::abs(i) <= arm / 2 ? qRgb(255, 255, 255) : qRgb(0xff, 0xe0, 0x7a);
        set(image, cx + i, cy, c);
        set(image, cx, cy + i, c);
    }
    if (arm >= 4)
        for (auto [dx, dy] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}})
            set(image, cx + dx, cy + dy, qRgb(0xff, 0xf4, 0xc0));
}

} // namespace

QImage make_intro_frame(int index)
{
    QImage image(INTRO_FRAME_W, INTRO_FRAME_H, QImage::Format_ARGB32);
    image.fill(qRgb(0, 0, 0));
    paint_sky(image, index);
    paint_land(image);
    // The eleventh letter starts to fall in frame 8 + 10 * 2 = 28. ORVEL follows at 32, and its
    // last letter rests from frame 51, just before the walk ends at 54.
    paint_title_line(image, index, "TARNWHISTLE", 26, 3, 8, 2);
    paint_title_line(image, index, "ORVEL", 60, 4, 32, 3);
    paint_orvel(image, index);
    paint_notes(image, index);
    paint_twinkle(image, index);
    return image;
}
