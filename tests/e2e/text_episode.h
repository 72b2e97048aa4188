#pragma once

#include "tests/support/hostile_texts.h"

#include <QRgb>

#include <cstddef>
#include <filesystem>
#include <vector>

// Every episode folder under `base`, with "Orvel 1" holding one page per text, in their order:
// the text on the left of a picture of the page's own colour.
void write_text_episode(const std::filesystem::path& base, const std::vector<HostileText>& pages);

// Tells the pages apart on screen.
QRgb page_colour(std::size_t page);
