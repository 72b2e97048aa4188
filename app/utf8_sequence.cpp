/*
 * Decodes one UTF-8 sequence: the lead byte sets the length, the first bits and the smallest value
 * allowed, and each continuation byte adds six bits.
 */
#include "app/utf8_sequence.h"

std::size_t utf8_sequence(std::string_view s, std::size_t i, char32_t& code_point)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    // The index must lie inside the text, as this byte is read before any length check.
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        code_point = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t low = 0;  // smallest code point of that length, so that overlong forms are refused
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code_point = lead & 0x1F, low = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code_point = lead & 0x0F, low = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code_point = lead & 0x07, low = 0x10000;
    } else {
        return 0;
    }
    if (i + length > s.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        // For E2 82 AC the value grows from 0x2 to 0x82 and then to 0x20AC.
        code_point = (code_point << 6) | (byte(i + k) & 0x3F);
    }
    return (code_point < low || code_point > 0x10FFFF) ? 0 : length;
}
