/*
 * Turns native file names, which are bytes that may or may not be valid UTF-8, into code points
 * and lower-case keys, and splits off extensions. decode_name never fails: it takes one
 * well-formed sequence at a time and turns a byte that begins none into an escape. lower_name
 * sends that result through UTF-16, because ICU works on it, and back again. has_extension and
 * base_name skip decoding and look at the raw bytes.
 */
#include "viewer/name_text.h"

#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>

namespace {

// A byte b that cannot be decoded becomes ESCAPE_BASE + b. ASCII always decodes, so escapes lie in
// 0xDC80 to 0xDCFF, and since encoded surrogates are refused, no decoded character can be mistaken
// for one.
constexpr char32_t ESCAPE_BASE = 0xDC00;

// Length of the well-formed UTF-8 sequence starting at `i`, or 0 when the byte there cannot start one.
std::size_t sequence_length(std::string_view s, std::size_t i, char32_t& code_point)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        code_point = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t low = 0;  // smallest code point of that length, so that overlong forms are refused
    // C0 and C1 could only begin overlong forms, and F5 upwards would exceed 0x10FFFF, so these
    // leads are refused along with stray continuation bytes.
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
    // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code_point = (code_point << 6) | (byte(i + k) & 0x3F);
    }
    const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    return (code_point < low || code_point > 0x10FFFF || surrogate) ? 0 : length;
}

// Escapes pass through as single units. They are trail surrogates, and a lead written here is
// followed at once by its own trail, so an escape cannot pair with a neighbour.
std::u16string to_utf16(const std::u32string& code_points)
{
    std::u16string units;
    units.reserve(code_points.size());
    for (const char32_t c : code_points) {
        if (c > 0xFFFF) {
            units.push_back(static_cast<char16_t>(U16_LEAD(c)));
            units.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    return units;
}

// Lone surrogates (the escaped bytes) come back as themselves.
std::u32string to_code_points(std::u16string_view units)
{
    std::u32string code_points;
    code_points.reserve(units.size());
    for (std::size_t i = 0; i < units.size();) {
        UChar32 c = 0;
        U16_NEXT(units.data(), i, units.size(), c);
        code_points.push_back(static_cast<char32_t>(c));
    }
    return code_points;
}

std::u16string icu_lower(const std::u16string& text)
{
    std::u16string lowered(text.size() + 8, u'\0');
    for (;;) {
        // Reset on each pass, since ICU functions return at once when handed a failed status.
        UErrorCode status = U_ZERO_ERROR;
        // "" is the root locale: no Turkish or Lithuanian rules, whatever the environment says.
        const int32_t length = u_strToLower(lowered.data(), static_cast<int32_t>(lowered.size()), text.data(),
                                            static_cast<int32_t>(text.size()), "", &status);
        // On overflow ICU reports the length it needs, so the second pass fits.
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            lowered.resize(static_cast<std::size_t>(length));
            continue;
        }
        lowered.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
        return lowered;
    }
}

}  // namespace

std::u32string decode_name(std::string_view native_name)
{
    std::u32string decoded;
    decoded.reserve(native_name.size());
    for (std::size_t i = 0; i < native_name.size();) {
        char32_t code_point = 0;
        if (const std::size_t length = sequence_length(native_name, i, code_point)) {
            decoded.push_back(code_point);
            i += length;
        } else {
            // Only one byte is consumed, so decoding resumes at the very next one: 61 FF 62 gives
            // 0x61, 0xDCFF, 0x62.
            decoded.push_back(ESCAPE_BASE + static_cast<unsigned char>(native_name[i]));
            ++i;
        }
    }
    return decoded;
}

std::u32string lower_name(std::string_view native_name)
{
    return to_code_points(icu_lower(to_utf16(decode_name(native_name))));
}

// `lower_extension` must already be lower-case, as only the name's A to Z are folded,
// independently of the locale.
bool has_extension(std::string_view native_name, std::string_view lower_extension)
{
    // Without this the unsigned subtraction below would wrap.
    if (native_name.size() < lower_extension.size())
        return false;
    const std::string_view tail = native_name.substr(native_name.size() - lower_extension.size());
    return std::equal(tail.begin(), tail.end(), lower_extension.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

std::string base_name(std::string_view native_name)
{
    const std::size_t last_dot = native_name.rfind('.');
    const std::size_t first_other = native_name.find_first_not_of('.');
    // "a.b.png" gives "a.b" and ".a.png" gives ".a", but in "..png" the first other character
    // follows the last dot, so the whole name is kept.
    if (last_dot == std::string_view::npos || first_other == std::string_view::npos || first_other > last_dot)
        return std::string(native_name);
    return std::string(native_name.substr(0, last_dot));
}
