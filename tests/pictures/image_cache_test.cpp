/*
 * Checks which pictures ImageCache finds, which it drops and how it counts their bytes. Most tests
 * fill a cache with equal small pictures from picture() under keys from key(), and set budgets as
 * multiples of held(), the counted cost of one such entry, so that the number of entries that fit
 * is known. Later tests cover dropping all but some files, looking up a file's largest picture and
 * the separate share for zoomed pictures. The last one compares the cache's own count with the
 * memory the process really gains.
 */
#include "viewer/pictures/image_cache.h"

#include "tests/support/peak_memory.h"
#include "tests/support/png_fixtures.h"
#include "tests/support/temp_dir.h"
#include "viewer/pictures/page_image.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A 10 × 10 pixmap of 32-bit pixels: 400 bytes of them.
QPixmap picture(QColor colour = Qt::red)
{
    QPixmap pixmap(10, 10);
    pixmap.fill(colour);
    return pixmap;
}

// The budget tests rely on file names of equal length here, since held() is measured with one name
// and then stands for the others.
ImageCacheKey key(const char* file, int width = 880) { return {QStringLiteral("Orvel 1"), file, {width, 460}}; }

// What an entry of picture() under key(file) holds; the same for every file name of that length.
std::size_t held(const char* file = "1-2.png") { return ImageCache::held_bytes(key(file), picture()); }

}  // namespace

TEST(ImageCache, KeysDifferInEachOfTheirParts)
{
    const ImageCacheKey base{QStringLiteral("Orvel 1"), "1-2.png", {880, 460}};
    // Each of these differs from the base in one part: the episode, the letter case of either
    // name, or the box's width or height by one.
    const ImageCacheKey others[] = {
        {QStringLiteral("Orvel 2"), "1-2.png", {880, 460}},
        {QStringLiteral("Orvel 1"), "1-2.PNG", {880, 460}},
        {QStringLiteral("orvel 1"), "1-2.png", {880, 460}},
        {QStringLiteral("Orvel 1"), "1-2.png", {881, 460}},
        {QStringLiteral("Orvel 1"), "1-2.png", {880, 461}},
    };
    for (const ImageCacheKey& other : others) {
        ImageCache cache;
        cache.insert(base, picture(Qt::red));
        cache.insert(other, picture(Qt::blue));
        // Two entries show that the second insert was not taken for a repeat of the first; the
        // colours then show that each key leads to its own picture.
        EXPECT_EQ(cache.size(), 2u);
        EXPECT_EQ(cache.find(base)->toImage().pixelColor(0, 0), QColor(Qt::red));
        EXPECT_EQ(cache.find(other)->toImage().pixelColor(0, 0), QColor(Qt::blue));
    }
}

TEST(ImageCache, EqualKeyFindsTheEntry)
{
    ImageCache cache;
    cache.insert(key("1-2.png"), picture());
    // The key is built afresh from other string objects, so it has to match by value.
    EXPECT_TRUE(cache.find({QStringLiteral("Orvel 1"), std::string("1-2.png"), QSize(880, 460)}));
    EXPECT_FALSE(cache.find(key("3-4.png")));
}

TEST(ImageCache, AnEntryIsNeverReplaced)
{
    ImageCache cache;
    cache.insert(key("1-2.png"), picture(Qt::red));
    cache.insert(key("1-2.png"), picture(Qt::blue));
    EXPECT_EQ(cache.size(), 1u);
    // The refused second insert must not be counted either, or the total would drift away from
    // what the cache holds.
    EXPECT_EQ(cache.bytes(), held());
    EXPECT_EQ(cache.find(key("1-2.png"))->toImage().pixelColor(0, 0), QColor(Qt::red));
}

TEST(ImageCache, TheLeastRecentlyUsedGoesAboveTheBudget)
{
    // Room for exactly three entries, so the fourth insert pushes out the oldest, 1-2.png.
    ImageCache cache(3 * held());
    for (const char* file : {"1-2.png", "3-4.png", "5-6.png", "7-8.png"})
        cache.insert(key(file), picture());
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.bytes(), 3 * held());
    EXPECT_FALSE(cache.find(key("1-2.png")));
    for (const char* file : {"3-4.png", "5-6.png", "7-8.png"})
        EXPECT_TRUE(cache.find(key(file))) << file;
}

TEST(ImageCache, FindingAnEntryMakesItRecent)
{
    ImageCache cache(3 * held());
    for (const char* file : {"1-2.png", "3-4.png", "5-6.png"})
        cache.insert(key(file), picture());
    // This lookup is part of the test: it moves 1-2.png ahead of 3-4.png, which is then the one to
    // go when a fourth entry comes.
    ASSERT_TRUE(cache.find(key("1-2.png")));
    cache.insert(key("7-8.png"), picture());
    EXPECT_TRUE(cache.find(key("1-2.png")));
    EXPECT_FALSE(cache.find(key("3-4.png")));
}

TEST(ImageCache, TheNewestEntryStaysEvenAloneOverTheBudget)
{
    // One byte less than an entry needs, so each insert is over the budget by itself. The newer
    // picture still replaces the older instead of being refused.
    ImageCache cache(held() - 1);
    cache.insert(key("1-2.png"), picture());
    cache.insert(key("3-4.png"), picture());
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(cache.find(key("3-4.png")));
}

TEST(ImageCache, ManyBoxSizesStayWithinTheBudget)
{
    ImageCache cache(10 * held());
    // Each width makes a new key for the same file, 200 in all. The ten that fit are the newest,
    // widths 590 to 599.
    for (int width = 400; width < 600; ++width)
        cache.insert(key("1-2.png", width), picture());
    EXPECT_LE(cache.bytes(), 10 * held());
    EXPECT_EQ(cache.size(), 10u);
    EXPECT_TRUE(cache.find(key("1-2.png", 599)));
}

TEST(ImageCache, KeepingSomeFilesLetsGoOfEveryOtherEntryAndItsBytes)
{
    ImageCache cache;
    const ImageCacheKey kept[] = {key("1-3.png", 880), key("1-3.png", 700), key("1-5.png")};
    // One has another file name, the other a kept file name in another episode, so matching by
    // file name alone would wrongly keep it.
    const ImageCacheKey gone[] = {key("1-1.png"), {QStringLiteral("Orvel 2"), "1-3.png", {880, 460}}};
    for (const ImageCacheKey& k : kept)
        cache.insert(k, picture());
    for (const ImageCacheKey& k : gone)
        cache.insert(k, picture());
    // 1-7.png has no entry; naming it must neither fail nor add one.
    cache.keep_only(QStringLiteral("Orvel 1"), {"1-3.png", "1-5.png", "1-7.png"});
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.bytes(), 3 * held());
    for (const ImageCacheKey& k : kept)
        EXPECT_TRUE(cache.find(k)) << k.file_name;
    for (const ImageCacheKey& k : gone)
        EXPECT_FALSE(cache.find(k)) << k.episode.toStdString() << " " << k.file_name;
}

TEST(ImageCache, TheLargestPictureOfAFileAtAnySizeAndOnlyOfThatFile)
{
    ImageCache cache;
    // The pixmaps are left unfilled, as just their sizes are compared.
    QPixmap small(10, 5), large(40, 20), other(80, 40);
    cache.insert(key("1-3.png", 200), small);
    cache.insert({QStringLiteral("Orvel 1"), "1-3.png", {880, 460}, 2.0}, large);
    // Both entries of the 80 × 40 picture are larger than the expected answer, but one belongs to
    // another file and the other to another episode.
    cache.insert(key("1-1.png", 900), other);
    cache.insert({QStringLiteral("Orvel 2"), "1-3.png", {900, 460}}, other);
    const std::optional<CachedPicture> found = cache.largest_of(QStringLiteral("Orvel 1"), "1-3.png");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->image.size(), QSize(40, 20));
    EXPECT_EQ(found->key.ratio, 2.0);
    EXPECT_FALSE(cache.largest_of(QStringLiteral("Orvel 1"), "1-5.png"));
    EXPECT_FALSE(cache.largest_of(QStringLiteral("Orvel 3"), "1-3.png"));
}

TEST(ImageCache, ZoomedPicturesKeepToTheirShareAndNeverStandForAWholePage)
{
    // Zoomed keys differ just in the x of their last part, a rectangle, so each x gives an entry
    // of its own.
    const auto zoomed = [](int x) { return ImageCacheKey(QStringLiteral("Orvel 1"), "1-1.png", {880, 460}, 1.0, 2.0, {x, 0, 10, 10}); };
    // Measures what one zoomed entry costs by putting it alone in a cache.
    ImageCache probe;
    probe.insert(zoomed(0), picture());
    const std::size_t one = probe.bytes();
    // The second argument is the share: at two and a half entries, a third zoomed picture exceeds
    // it although the whole budget has room left.
    ImageCache cache(10 * one, 2 * one + one / 2);  // room for ten pictures, of which two zoomed ones
    cache.insert(key("1-1.png"), picture());
    cache.insert(key("1-3.png"), picture());
    for (int x = 0; x < 5; ++x)
        cache.insert(zoomed(x), picture(Qt::blue));
    EXPECT_EQ(cache.size(), 4u) << "the two whole pages and the two newest zoomed pictures";
    EXPECT_TRUE(cache.contains(key("1-1.png")));
    EXPECT_TRUE(cache.contains(zoomed(4)));
    EXPECT_TRUE(cache.contains(zoomed(3)));
    EXPECT_FALSE(cache.contains(zoomed(2)));
    EXPECT_EQ(cache.bytes(), 4 * one);
    cache.insert(zoomed(9), QPixmap(20, 20));
    EXPECT_TRUE(cache.contains(zoomed(9))) << "the newest stays even over the share";
    // The 20 × 20 zoomed picture is larger than the 10 × 10 page, yet the page must be the answer.
    EXPECT_EQ(cache.largest_of(QStringLiteral("Orvel 1"), "1-1.png")->key, key("1-1.png")) << "a zoomed picture is a part";
}

// A tiny page's entry is mostly what it takes to keep a picture, not its pixels; counting the
// pixels alone let the cache hold many times its budget.
TEST(ImageCache, TinyPicturesAsTheDecoderMakesThemHoldNoMoreThanTheCacheCounts)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator holds freed memory and guards every block";
#endif
    const TempDir dir;
    save_png(rgb_picture(8, 6, [](int x, int y) { return Rgba{std::uint8_t(x * 30), std::uint8_t(y * 40), 90, 255}; }),
             dir / "1-1.png");
    PageDecoder decoder;
    const auto tiny_picture = [&] {
        ScaledPageImage loaded = decoder.load(dir / "1-1.png", {880, 460}, false);
        // value() throws if the load failed, which fails the test instead of caching an empty
        // picture.
        return QPixmap::fromImage(std::move(loaded.image.value()));
    };
    // The threads' stacks and the allocator's arenas, made once for all later pictures.
    for (int warm = 0; warm < 200; ++warm)
        tiny_picture();
    ImageCache cache;
    // Gives freed heap memory back to the system before the baseline is read. Pages left over from
    // the warm-up would otherwise be reused by later pictures and hide part of the growth.
    malloc_trim(0);
    const long resident_kib = proc_status_kib("VmRSS:"), address_space_kib = proc_status_kib("VmSize:");
    constexpr int PAGES = 5000;
    // Page numbers go up by two, from 1 to 9999, which makes 5000 different file names.
    for (int page = 1; page < 2 * PAGES; page += 2)
        cache.insert(key(("1-" + std::to_string(page) + ".png").c_str()), tiny_picture());
    ASSERT_EQ(cache.size(), std::size_t(PAGES));
    // The division rounds down, so the limit is at most 1 KiB stricter than the count in bytes.
    const long counted_kib = long(cache.bytes() / 1024);
    EXPECT_LE(proc_status_kib("VmRSS:") - resident_kib, counted_kib);
    // One more arena of the allocator may come, all of it address space.
    EXPECT_LE(proc_status_kib("VmSize:") - address_space_kib, counted_kib + 64 * 1024);
}
