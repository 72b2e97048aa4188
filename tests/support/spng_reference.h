#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// PNG pixels as libspng decodes them, the oracle our decoder is held to: 8-bit RGBA with straight
// alpha, 16-bit samples rounded with the decoder's own rule.
struct ReferencePixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;  // libspng's description of a refusal; empty when decoded
};

ReferencePixels spng_decode(const std::uint8_t* png, std::size_t length);

// Rows of 1 to 4 channels (grey, grey + alpha, RGB, RGBA) as 8-bit RGBA, appended to `rgba`.
void append_as_rgba(const std::uint8_t* samples, std::size_t pixels, int channels, std::vector<std::uint8_t>& rgba);
