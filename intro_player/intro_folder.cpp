#include "intro_player/intro_folder.h"

#include <algorithm>
#include <utility>

namespace fs = std::filesystem;

namespace {

bool ends_with_ignoring_ascii_case(std::string_view name, std::string_view lower_suffix)
{
    if (name.size() < lower_suffix.size())
        return false;
    const std::string_view tail = name.substr(name.size() - lower_suffix.size());
    return std::ranges::equal(tail, lower_suffix, [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

struct Sequence {
    int length = 0;
    unsigned char second_min = 0x80;
    unsigned char second_max = 0xBF;
};

// Lead bytes of well-formed UTF-8, with the narrowed second-byte ranges that rule out
// overlong forms, surrogates and values above U+10FFFF.
Sequence sequence_for(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    if (lead == 0xED)
        return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4};
    return {};
}

// Length of the well-formed sequence at the start of `bytes`, or 0.
int valid_length(std::string_view bytes)
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const Sequence seq = sequence_for(lead);
    if (seq.length == 0 || bytes.size() < static_cast<std::size_t>(seq.length))
        return 0;
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (second < seq.second_min || second > seq.second_max)
        return 0;
    for (int i = 2; i < seq.length; ++i) {
        if (!is_continuation(static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)])))
            return 0;
    }
    return seq.length;
}

char32_t decode(std::string_view bytes, int length)
{
    static constexpr unsigned char lead_mask[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t cp = static_cast<unsigned char>(bytes[0]) & lead_mask[length];
    for (int i = 1; i < length; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]) & 0x3F);
    return cp;
}

}  // namespace

std::u32string code_points(std::string_view name)
{
    std::u32string out;
    out.reserve(name.size());
    while (!name.empty()) {
        const auto byte = static_cast<unsigned char>(name[0]);
        if (byte < 0x80) {
            out.push_back(byte);
            name.remove_prefix(1);
            continue;
        }
        const int length = valid_length(name);
        if (length == 0) {
            out.push_back(0xDC00 + byte);
            name.remove_prefix(1);
            continue;
        }
        out.push_back(decode(name, length));
        name.remove_prefix(static_cast<std::size_t>(length));
    }
    return out;
}

void sort_by_code_point(std::vector<std::string>& names)
{
    std::vector<std::pair<std::u32string, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names)
        keyed.emplace_back(code_points(name), std::move(name));
    std::ranges::sort(keyed, {}, &std::pair<std::u32string, std::string>::first);
    names.clear();
    for (auto& [key, name] : keyed)
        names.push_back(std::move(name));
}

std::vector<std::string> entries_with_suffix(const fs::path& folder, std::string_view lower_suffix)
{
    // Only ASCII letters turn into the letters of ".png" or ".wav" when lower-cased, and the
    // bytes of other characters never equal ASCII, so a byte-wise test is exact.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (ends_with_ignoring_ascii_case(name, lower_suffix))
            names.push_back(std::move(name));
    }
    sort_by_code_point(names);
    return names;
}

QString readable_path(const fs::path& path) { return QString::fromUtf8(path.string()); }
