/*
 * Supplies the fixed data of the three demo episodes: numbers, titles, colours, weather, spreads
 * and dialogue. Each builder fills one DemoEpisode by position, so the order of values must follow
 * the struct. demo_episodes gathers them once and hands out the same list from then on.
 */
#include "tools/demo_episodes.h"

#include "app/rules/constants.h"

// `index` must lie within FOLDERS. The length is passed along, so the name need not end in a zero
// byte.
QString episode_folder(std::size_t index)
{
    return QString::fromUtf8(FOLDERS[index].data(), static_cast<qsizetype>(FOLDERS[index].size()));
}

namespace {

DemoEpisode dawn()
{
    // The spread list holds left pages only, and draw_spread adds the page after each: 1, 3, 5, 7,
    // 9 cover pages 1 to 10. An even number here would shift the pairs.
    return {1, episode_folder(0), "The Tarn at Dawn",
        {QColor(0x8e, 0xc9, 0xe8), QColor(0xfd, 0xf0, 0xc4), QColor(0x7a, 0x9c, 0xb8), QColor(0x6d, 0xb0, 0x5e),
         QColor(0x4f, 0x9f, 0xc0), QColor(0xfb, 0xf6, 0xea), QColor(0xf7, 0xc9, 0x48), Weather::clear},
        {1, 3, 5, 7, 9},
        {"O: Good morning, tarn!", "*: TWEET!", "Q: Ribbit. Too early.", "O: The sun is up, Quill. So am I.",
         "Q: You are always up.", "O: Listen... the water is humming.", "*: PLIP", "Q: That was me.",
         "O: Let's find the lost note!", "Q: Which note?", "O: The one my whistle forgot.",
         "O: It went over the hill, I think.", "*: FWEEE!", "Q: Wait for me!", "O: Up we go!",
         "Q: My legs are for swimming...", "O: Look! Footprints. Tiny ones.", "Q: Those are yours.",
         "O: Oh.", "*: HMMM"}};
}

DemoEpisode dusk()
{
    // The script has 15 lines for eight pages; if the panels ask for a sixteenth, the first line
    // comes round again.
    return {2, episode_folder(1), "The Dusk Wind",
        {QColor(0x5b, 0x3a, 0x7a), QColor(0xf7, 0x9d, 0x5c), QColor(0x6e, 0x4a, 0x7e), QColor(0x8a, 0x55, 0x3c),
         QColor(0x9c, 0x6b, 0xa8), QColor(0xfd, 0xf1, 0xe4), QColor(0xf0, 0x8a, 0x3c), Weather::dusk},
        {1, 3, 5, 7},
        {"O: The wind is singing my song!", "*: WHOOOSH", "Q: Hold on to your hat!", "O: My hat holds on to me.",
         "Q: It's getting dark.", "O: Dark is just night's hat.", "*: WHOO-OO", "Q: Was that an owl?",
         "O: No. That was the note!", "Q: It sounds lonely.", "O: Then we will keep it company.",
         "*: TWEEE", "Q: Louder, Orvel!", "O: Any louder and the moon wakes up.", "Q: ...it's waking up."}};
}

DemoEpisode snow()
{
    // Six spreads make twelve pages, matching the companion texts, which go up to 3-12.txt.
    return {3, episode_folder(2), "Snow and Stars",
        {QColor(0x14, 0x1f, 0x4a), QColor(0x3e, 0x5c, 0x9a), QColor(0x2b, 0x3d, 0x6b), QColor(0xe8, 0xee, 0xf8),
         QColor(0x2f, 0x6f, 0x9f), QColor(0xf2, 0xf4, 0xfa), QColor(0x9f, 0xd8, 0xf0), Weather::snow},
        {1, 3, 5, 7, 9, 11},
        {"O: Snow! On the first night of the hunt!", "Q: My toes!", "*: CRUNCH", "O: Look up, Quill.",
         "Q: Stars. So many.", "O: One of them is humming.", "*: ting...", "Q: The lost note is a star?",
         "O: It climbed up to see better.", "Q: How do we get it down?", "O: We ask nicely.", "*: TWEE-DEE-DEE",
         "Q: It's coming!", "O: Welcome home, little note.", "*: TWINKLE", "Q: Can we go to bed now?",
         "O: Tomorrow we look for the echo.", "Q: Oh no.", "O: Oh yes!", "*: FWEET!"}};
}

} // namespace

const std::vector<DemoEpisode>& demo_episodes()
{
    // Built on the first call and kept until the program ends, so references to it stay valid. The
    // order matters: write_single_pages picks the second and third episodes by index.
    static const std::vector<DemoEpisode> episodes{dawn(), dusk(), snow()};
    return episodes;
}
