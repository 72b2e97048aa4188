/*
 * Reads native file names as raw bytes that need not be valid UTF-8. Sorting out bad bytes is left
 * to decode_name and sequence_length, while the display functions hand the bytes to Qt.
 */
#include "app/file_names.h"

namespace {

// Only bytes from 0x80 up are escaped, so escapes run from U+DC80 to U+DCFF. They cannot clash
// with decoded text, since sequence_length refuses surrogates.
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
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC, the euro sign.
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code_point = (code_point << 6) | (byte(i + k) & 0x3F);
    }
    const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    return (code_point < low || code_point > 0x10FFFF || surrogate) ? 0 : length;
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
            decoded.push_back(ESCAPE_BASE + static_cast<unsigned char>(native_name[i]));
            // Moves one byte only, so the bytes after a bad lead get their own try.
            ++i;
        }
    }
    return decoded;
}

// Folds ASCII capitals in the name alone, so the extension must come in lower case.
bool has_extension(std::string_view native_name, std::string_view lower_extension)
{
    // Without this the subtraction below would wrap for short names.
    if (native_name.size() < lower_extension.size())
        return false;
    const std::string_view tail = native_name.substr(native_name.size() - lower_extension.size());
    return std::equal(tail.begin(), tail.end(), lower_extension.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

QString display_name(const std::string& native_name)
{
    // Invalid bytes become U+FFFD here, so the result cannot be turned back into the file's name.
    return QString::fromUtf8(native_name);
}

QString display_path(const std::filesystem::path& path)
{
    return display_name(path.string());
}
