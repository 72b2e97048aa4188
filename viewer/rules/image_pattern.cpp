#include "viewer/rules/image_pattern.h"

#include "viewer/rules/name_keys.h"

#include <QChar>

namespace {

// Reads the run of decimal digits at `pos` as a number without leading zeros; empty when none.
std::string read_number(std::u32string_view name, std::size_t& pos)
{
    std::string number;
    for (; pos < name.size() && QChar::category(name[pos]) == QChar::Number_DecimalDigit; ++pos) {
        if (number == "0")
            number.clear();
        number += static_cast<char>('0' + QChar::digitValue(name[pos]));
    }
    return number;
}

}  // namespace

std::optional<SpreadNumbers> ImagePattern::match(std::string_view native_name) const
{
    const std::u32string name = decode_name(native_name);
    std::size_t pos = 0;
    SpreadNumbers numbers;
    numbers.chapter = read_number(name, pos);
    if (numbers.chapter.empty() || pos == name.size() || name[pos] != U'-')
        return std::nullopt;
    numbers.page = read_number(name, ++pos);
    // The ASCII suffix is one code point per byte, so it is exactly what follows the page number.
    if (numbers.page.empty() || name.size() - pos != PNG_EXTENSION.size() || !has_extension(native_name, PNG_EXTENSION))
        return std::nullopt;
    return numbers;
}
