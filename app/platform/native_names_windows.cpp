/*
 * Converts names between the system's UTF-16 and the program's WTF-8. One direction joins
 * surrogate pairs and writes bytes through append_utf8; the other reads code points with
 * next_code_point and splits them again in append_utf16. Unpaired surrogates survive both ways.
 */
#include "app/platform/native_names.h"

#include "app/platform/utf8_sequence.h"

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Takes surrogates as they come: a lone 0xD800 falls in the three-byte case and gives ED A0 80.
void append_utf8(std::string& out, char32_t code_point)
{
    const auto put = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
    if (code_point < 0x80) {
        put(code_point);
    } else if (code_point < 0x800) {
        put(0xC0 | (code_point >> 6));
        put(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        put(0xE0 | (code_point >> 12));
        put(0x80 | ((code_point >> 6) & 0x3F));
        put(0x80 | (code_point & 0x3F));
    } else {
        put(0xF0 | (code_point >> 18));
        put(0x80 | ((code_point >> 12) & 0x3F));
        put(0x80 | ((code_point >> 6) & 0x3F));
        put(0x80 | (code_point & 0x3F));
    }
}

void append_utf16(std::wstring& out, char32_t code_point)
{
    if (code_point < 0x10000) {
        out.push_back(static_cast<wchar_t>(code_point));
        return;
    }
    // U+1F600 leaves 0xF600, whose upper bits give 0xD83D and lower ten bits 0xDE00.
    code_point -= 0x10000;
    out.push_back(static_cast<wchar_t>(0xD800 + (code_point >> 10)));
    out.push_back(static_cast<wchar_t>(0xDC00 + (code_point & 0x3FF)));
}

// A byte that starts no sequence reads as U+FFFD. Names that came from the file system never hold
// one: only a name built from foreign bytes could.
char32_t next_code_point(std::string_view s, std::size_t& i)
{
    char32_t code_point = 0;
    const std::size_t length = utf8_sequence(s, i, code_point);
    // Steps at least one byte, or the loop in path_from_name would never end on a bad one.
    i += length ? length : 1;
    return length ? code_point : REPLACEMENT;
}

}  // namespace

std::string name_from_native(const std::filesystem::path::string_type& native_name)
{
    std::string name;
    name.reserve(native_name.size());
    for (std::size_t i = 0; i < native_name.size(); ++i) {
        const char32_t unit = static_cast<char16_t>(native_name[i]);
        // The bounds test comes before the look at the next unit, so a high surrogate ending the
        // name counts as unpaired.
        const bool pair = is_high_surrogate(unit) && i + 1 < native_name.size()
                          && is_low_surrogate(static_cast<char16_t>(native_name[i + 1]));
        if (pair) {
            // Also moves past the low half, which would otherwise be written a second time.
            const char32_t low_unit = static_cast<char16_t>(native_name[++i]);
            append_utf8(name, 0x10000 + ((unit - 0xD800) << 10) + (low_unit - 0xDC00));
        } else {
            append_utf8(name, unit);
        }
    }
    return name;
}

std::filesystem::path path_from_name(std::string_view name)
{
    std::wstring native;
    // Enough for any name: one to three bytes give one unit, four bytes give two.
    native.reserve(name.size());
    for (std::size_t i = 0; i < name.size();)
        append_utf16(native, next_code_point(name, i));
    return std::filesystem::path(std::move(native));
}
