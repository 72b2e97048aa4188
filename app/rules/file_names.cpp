/*
 * Turns raw file names into text for sorting, matching and display, and lists the names in a
 * folder. Decoding takes well-formed UTF-8 where it finds it and escapes single bytes elsewhere,
 * while the display forms may lose bytes and so cannot serve to find a file again.
 */
#include "app/rules/file_names.h"

#include "app/platform/native_names.h"
#include "app/platform/utf8_sequence.h"

namespace {

constexpr char32_t ESCAPE_BASE = 0xDC00;

// Length of the well-formed UTF-8 sequence starting at `i`, or 0 when the byte there cannot start one.
std::size_t sequence_length(std::string_view s, std::size_t i, char32_t& code_point)
{
    const std::size_t length = utf8_sequence(s, i, code_point);
    // Encoded surrogates are refused here to keep that range for escaped bytes. Otherwise the
    // bytes ED B2 80 would decode to U+DC80, the same text as the single byte 80.
    const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    return surrogate ? 0 : length;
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
            // Only one byte is consumed, so that a valid character right after it survives: C3
            // followed by "a" gives U+DCC3 and then "a".
            decoded.push_back(ESCAPE_BASE + static_cast<unsigned char>(native_name[i]));
            ++i;
        }
    }
    return decoded;
}

bool has_extension(std::string_view native_name, std::string_view lower_extension)
{
    // Without this test the subtraction below would wrap around for a name shorter than the
    // extension.
    if (native_name.size() < lower_extension.size())
        return false;
    const std::string_view tail = native_name.substr(native_name.size() - lower_extension.size());
    return std::equal(tail.begin(), tail.end(), lower_extension.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

QString display_name(const std::string& native_name)
{
    return QString::fromUtf8(native_name);
}

QString display_path(const std::filesystem::path& path)
{
    return display_name(name_from_native(path.native()));
}

void for_each_entry_name(const std::filesystem::path& folder_path, const std::function<void(std::string)>& take)
{
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder_path))
        take(file_name_of(entry.path()));
}

std::vector<std::string> list_entry_names(const std::filesystem::path& folder_path)
{
    std::vector<std::string> names;
    for_each_entry_name(folder_path, [&names](std::string name) { names.push_back(std::move(name)); });
    return names;
}
