/*
 * Works on the digits as text, so no number is too long.
 */
#include "viewer/rules/decimal_text.h"

bool decimal_less(std::string_view a, std::string_view b)
{
    // Without leading zeros, the shorter number is the smaller one.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

bool decimal_is_odd(std::string_view number)
{
    return !number.empty() && (number.back() - '0') % 2 == 1;
}

std::string decimal_successor(std::string number)
{
    // Trailing nines turn to zero until a digit can grow: "129" becomes "130".
    for (auto digit = number.rbegin(); digit != number.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return number;
        }
        *digit = '0';
    }
    // Reached only when all digits were nines: "99" became "00", giving "100".
    return '1' + number;
}
