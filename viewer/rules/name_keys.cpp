/*
 * Derives two things from a native file name: a lower-case key for ordering, and the stem without
 * its extension. The key goes from code points to UTF-16, through ICU, and back to code points,
 * because ICU lowers UTF-16 text. The stem is cut from the undecoded name, so its bytes stay as
 * they were.
 */
#include "viewer/rules/name_keys.h"

#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>

namespace {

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
    // Lowering can lengthen the text, so there is some room to grow before a second pass is
    // needed.
    std::u16string lowered(text.size() + 8, u'\0');
    for (;;) {
        UErrorCode status = U_ZERO_ERROR;
        // "" is the root locale: no Turkish or Lithuanian rules, whatever the environment says.
        const int32_t length = u_strToLower(lowered.data(), static_cast<int32_t>(lowered.size()), text.data(),
                                            static_cast<int32_t>(text.size()), "", &status);
        // On overflow ICU returns the full length needed, so the next pass fits. Any other failure
        // gives an empty key.
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            lowered.resize(static_cast<std::size_t>(length));
            continue;
        }
        lowered.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
        return lowered;
    }
}

}  // namespace

std::u32string lower_name(std::string_view native_name)
{
    return to_code_points(icu_lower(to_utf16(decode_name(native_name))));
}

std::string base_name(std::string_view native_name)
{
    const std::size_t last_dot = native_name.rfind('.');
    const std::size_t first_other = native_name.find_first_not_of('.');
    // In a.b.png the last dot is at 3, which leaves a.b. In ..png the first other character, at 2,
    // follows the last dot, at 1, so the name stays whole.
    if (last_dot == std::string_view::npos || first_other == std::string_view::npos || first_other > last_dot)
        return std::string(native_name);
    return std::string(native_name.substr(0, last_dot));
}
