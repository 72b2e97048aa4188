#pragma once

#include "tests/support/hostile_texts.h"

#include <QRgb>

#include <cstddef>
#include <filesystem>
#include <vector>

// A page without a companion text: turning from it to a page with one shows the text panel anew.
inline const HostileText BLANK_PAGE{"blank", QString()};

// Every episode folder under `base`, with "Orvel 1" holding the pages in their order: each text
// on the left of a picture of the page's own colour, or the picture alone for an empty text.
void write_text_episode(const std::filesystem::path& base, const std::vector<HostileText>& pages);

// The two longest texts of millions of lines, 4 MiB each: 4 million empty lines, then 2 million
// one-letter lines.
std::vector<HostileText> side_by_side_texts();

// Every episode folder under `base`, with "Orvel 1" opening on a spread that holds the first of
// side_by_side_texts() on its left and the second on its right, and a second spread after it.
void write_side_by_side_episode(const std::filesystem::path& base);

// Tells the pages apart on screen.
QRgb page_colour(std::size_t page);
