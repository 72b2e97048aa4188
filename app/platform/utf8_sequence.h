#pragma once

// Kept free of Qt: the Windows name conversion shares it.

#include <cstddef>
#include <string_view>

// The length that a sequence starting with this byte has in well-formed UTF-8: 1 to 4, or 0 for a
// byte that starts none (a continuation byte, or a lead of only overlong or too large forms).
std::size_t utf8_lead_length(unsigned char lead);

inline bool is_utf8_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the UTF-8 sequence starting at `i`, with its code point, or 0 when the bytes there form
// none. Overlong forms and values past U+10FFFF are refused; surrogates are let through (WTF-8
// writes unpaired ones that way), so a caller that wants strict UTF-8 refuses them itself.
std::size_t utf8_sequence(std::string_view s, std::size_t i, char32_t& code_point);
