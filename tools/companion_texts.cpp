/*
 * Holds the demo's texts and turns each into the bytes of its file. Each episode function returns
 * entries made of folder, file name, text and encoding; companion_texts joins them in episode
 * order, with the extras last. The encodings are mixed, so the demo contains UTF-8, UTF-8 with CR
 * LF and Latin-1 files. Text is kept as QString with LF line ends until encode_text applies the
 * entry's encoding.
 */
#include "tools/companion_texts.h"

#include "tools/demo_episodes.h"

#include <array>

namespace {

// Long enough that the text panel has to scroll.
QString whistling_things()
{
    // Eight things times five times make forty numbered lines, which the closing remark about a
    // forty-first depends on. Change both together.
    const std::array<QString, 8> things{"the kettle", "the wind in the reeds", "Quill, when he snores",
                                        "the letterbox", "a bottle by the tarn", "the old pine",
                                        "the chimney", "my hat, in a gale"};
    const std::array<QString, 5> whens{"at dawn — a thin note, like a wren.", "after rain — low and wobbly.",
                                       "on Tuesdays — nobody knows why.", "when nobody listens — best of all.",
                                       "in the snow — softly, as if it were asleep."};
    QString text = "Page 5 — Things that whistle\n\n"
                   "Orvel keeps a list in the back of his hat. Quill says the list is “far too long”. "
                   "Orvel says a list of whistling things can never be too long, because the world keeps "
                   "finding new ways to whistle. Here it is, as far as it goes tonight:\n\n";
    int n = 1;
    for (const QString& when : whens)
        for (const QString& thing : things)
            text += QStringLiteral("%1. %2, %3\n").arg(n++).arg(thing, when);
    text += "\n(To be continued. There is always a forty-first.)\n";
    return text;
}

// Names follow chapter and page, as in 1-7.txt. Pages 4, 5, 6 and 10 have no text, though the
// episode's spreads cover them. The Latin-1 entry uses a plain hyphen and «» because that encoding
// has no long dash or curly quotes; toLatin1 would lose them.
std::vector<CompanionText> first_episode()
{
    const QString f = episode_folder(0);
    return {
        {f, "1-1.txt", "Page 1 — “Good morning, tarn!”\n\nOrvel wakes before the sun, as he always does. "
                       "The tarn lies flat and silver, and somewhere beneath it a note is humming.\n",
         TextEncoding::utf8},
        {f, "1-2.txt", "Page 2 — Quill\n\n“Too early,” says Quill the frog. For Quill it is always too early.\n",
         TextEncoding::utf8},
        {f, "1-3.txt", "Page 3 — About the whistle\n\nOrvel’s tin whistle has six holes and one dent. "
                       "The dent came from a rock called Gérard, who has never apologised.\n",
         TextEncoding::utf8},
        {f, "1-7.txt", "Page 7 - Breakfast\n\nCafé à la crème, pain grillé, and a crêpe for Quill.\n"
                       "Orvel says «merci» to the cook, who is also Orvel.\n",
         TextEncoding::latin1},
        {f, "1-8.txt", "Page 8 — Over the hill…\n\nThe note went this way. Or that way. Orvel is sure of it.\n",
         TextEncoding::utf8},
        {f, "1-9.txt", "Page 9\nFootprints in the dew.\nThey were Orvel's own.\n", TextEncoding::utf8_crlf},
    };
}

// Page 3 is the Latin-1 entry here, and its accents, «» and ¿ all exist in that encoding. Page 5
// is built by code instead of written out. The cover's text shares its base name with cover.png,
// not a page number.
std::vector<CompanionText> second_episode()
{
    const QString f = episode_folder(1);
    return {
        {f, "2-1.txt", "Page 1 — The dusk wind\n\nIn the evening the wind comes down from the hills, "
                       "and tonight it is singing Orvel’s tune.\n",
         TextEncoding::utf8},
        {f, "2-2.txt", "Page 2\n\nQuill holds on to a reed. Orvel holds on to nothing; his hat holds on to him.\n",
         TextEncoding::utf8},
        {f, "2-3.txt", "Page 3 - Señor Búho\n\nAn owl? No: a note, hooting from the pines.\n"
                       "«¿Quién está ahí?» asks Quill, who once had a Spanish pen-friend.\n",
         TextEncoding::latin1},
        {f, "2-5.txt", whistling_things(), TextEncoding::utf8},
        {f, "2-6.txt", "Page 6\n\nThe moon wakes up, and looks a little cross.\n", TextEncoding::utf8},
        {f, "cover.txt", "The cover of episode 2.\n\nIt has no page number, so it comes after the spreads.\n",
         TextEncoding::utf8},
    };
}

// Page 10 and later give two-digit names, which plain text sorting would put before 3-2.txt. Page
// 1 holds a snowflake, which Latin-1 cannot express, so this entry has to stay in UTF-8.
std::vector<CompanionText> third_episode()
{
    const QString f = episode_folder(2);
    return {
        {f, "3-1.txt", "Page 1 — Snow\n\n❄ The first snow of the year, on the first night of the hunt.\n",
         TextEncoding::utf8},
        {f, "3-2.txt", "Page 2\n\nQuill’s toes are cold. Orvel lends him a sock. It is a hat-shaped sock.\n",
         TextEncoding::utf8},
        {f, "3-3.txt", "Page 3 — “Look up”\n\nStars, so many that Orvel stops counting at “lots”.\n",
         TextEncoding::utf8_crlf},
        {f, "3-5.txt", "Page 5\n\nOne of the stars is humming. It is the lost note, of course.\n",
         TextEncoding::utf8},
        {f, "3-9.txt", "Page 9\n\nThey ask nicely. The note thinks about it.\n", TextEncoding::utf8},
        {f, "3-10.txt", "Page 10\n\nIt comes down in a long, slow twinkle — tee-dee-dee.\n", TextEncoding::utf8},
        {f, "3-11.txt", "Page 11\n\nHome. Bed. Tomorrow: the echo.\n", TextEncoding::utf8},
        {f, "3-12.txt", "Page 12 — The end (for now)\n", TextEncoding::utf8},
    };
}

// Takes its folder from index 3, just after the three episodes, so the folder table needs at least
// four entries in that order. These files carry names in place of page numbers.
std::vector<CompanionText> extras()
{
    const QString f = episode_folder(3);
    return {
        {f, "character-sheet.txt", "Model sheet\n\nOrvel: a round teal fellow, a tall red-and-cream hat with a "
                                   "yellow pompom, orange feet, a tin whistle.\nQuill: a round green frog who "
                                   "would rather be asleep.\n",
         TextEncoding::utf8},
        {f, "map.txt", "The country around the tarn.\n\nWhistle Hill lies north; the reeds where Quill lives are "
                       "on the west shore; Orvel’s house sits by the path.\n",
         TextEncoding::utf8},
        {f, "notes.txt", "Notes (no picture)\n\nThis entry is only a text. In Extras, every picture and every text "
                         "makes a page, named without its extension.\n",
         TextEncoding::utf8},
    };
}

} // namespace

std::vector<CompanionText> companion_texts()
{
    std::vector<CompanionText> all;
    // The braces build a list of the four vectors, evaluated from left to right, which fixes the
    // order of the result.
    for (auto part : {first_episode(), second_episode(), third_episode(), extras()})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Converts without changing the entry. toLatin1 cannot report a character it has no code for, so
// an entry marked latin1 must keep to that character set.
QByteArray encode_text(const CompanionText& text)
{
    switch (text.encoding) {
    case TextEncoding::latin1:
        return text.text.toLatin1();
    case TextEncoding::utf8_crlf: {
        QString crlf = text.text;
        // Pairs are first reduced to LF; otherwise a CR LF already in the text would come out as
        // CR CR LF.
        crlf.replace("\r\n", "\n").replace("\n", "\r\n");
        return crlf.toUtf8();
    }
    // Leaves the switch for the plain UTF-8 return below, which also gives the function a result
    // for a value outside the enum.
    case TextEncoding::utf8:
        break;
    }
    return text.text.toUtf8();
}
