#include "app/platform/utf8_sequence.h"

namespace {

// Smallest code point of each length, so that overlong forms are refused.
constexpr char32_t LOWEST[] = {0, 0, 0x80, 0x800, 0x10000};
// The bits of the lead byte that belong to the code point, by length.
constexpr unsigned char LEAD_BITS[] = {0, 0x7F, 0x1F, 0x0F, 0x07};

}  // namespace

std::size_t utf8_lead_length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

std::size_t utf8_sequence(std::string_view s, std::size_t i, char32_t& code_point)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const std::size_t length = utf8_lead_length(byte(i));
    if (length == 0 || i + length > s.size())
        return 0;
    code_point = byte(i) & LEAD_BITS[length];
    for (std::size_t k = 1; k < length; ++k) {
        if (!is_utf8_continuation(byte(i + k)))
            return 0;
        code_point = (code_point << 6) | (byte(i + k) & 0x3F);
    }
    return (code_point < LOWEST[length] || code_point > 0x10FFFF) ? 0 : length;
}
