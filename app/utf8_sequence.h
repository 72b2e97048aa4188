#pragma once

// Kept free of Qt: the Windows name conversion shares it.

#include <cstddef>
#include <string_view>

// Length of the UTF-8 sequence starting at `i`, with its code point, or 0 when the bytes there form
// none. Overlong forms and values past U+10FFFF are refused; surrogates are let through (WTF-8
// writes unpaired ones that way), so a caller that wants strict UTF-8 refuses them itself.
std::size_t utf8_sequence(std::string_view s, std::size_t i, char32_t& code_point);
