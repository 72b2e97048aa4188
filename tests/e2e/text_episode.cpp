/*
 * Writes episodes of small plain-coloured pictures with texts beside them, the text sharing its
 * picture's base name.
 */
#include "tests/e2e/text_episode.h"

#include "tests/support/image_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_support.h"

#include <QColor>

#include <string>

namespace fs = std::filesystem;

void write_text_episode(const fs::path& base, const std::vector<HostileText>& pages)
{
    make_episode_folders(base);
    for (std::size_t page = 0; page < pages.size(); ++page) {
        // Pages take odd numbers only: index 0 is "1-1", index 1 is "1-3", index 2 is "1-5".
        const fs::path name = base / "Orvel 1" / ("1-" + std::to_string(2 * page + 1));
        write_png(fs::path(name).replace_extension(".png"), solid_image(200, 150, QColor(page_colour(page))));
        if (!pages[page].text.isEmpty())
            write_file(fs::path(name).replace_extension(".txt"), pages[page].text.toUtf8());
    }
}

std::vector<HostileText> side_by_side_texts()
{
    // Both come to 4,000,000 bytes in UTF-8. The order matters: write_side_by_side_episode takes
    // them by index.
    return {{"empty_lines", QStringLiteral("\n").repeated(4000000)}, {"letter_lines", QStringLiteral("a\n").repeated(2000000)}};
}

void write_side_by_side_episode(const fs::path& base)
{
    make_episode_folders(base);
    write_png(base / "Orvel 1" / "1-1.png", solid_image(200, 150, QColor(page_colour(0))));
    write_png(base / "Orvel 1" / "1-3.png", solid_image(200, 150, QColor(page_colour(1))));
    const std::vector<HostileText> texts = side_by_side_texts();
    write_file(base / "Orvel 1" / "1-1.txt", texts[0].text.toUtf8());
    write_file(base / "Orvel 1" / "1-2.txt", texts[1].text.toUtf8());
}

QRgb page_colour(std::size_t page)
{
    // Steps the hue by 37 degrees, so neighbours differ clearly; page 10 wraps from 370 to 10.
    return QColor::fromHsv(int(page) * 37 % 360, 220, 200).rgb();
}
