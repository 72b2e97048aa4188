#pragma once

#include <string>
#include <string_view>

// Non-negative integers of any length, written in plain ASCII decimal without leading zeros
// ("0" for zero), so that a page number of forty digits compares and counts exactly.

bool decimal_less(std::string_view a, std::string_view b);
bool decimal_is_odd(std::string_view number);
std::string decimal_successor(std::string number);
