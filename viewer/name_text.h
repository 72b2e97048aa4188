#pragma once

#include "app/file_names.h"

#include <string>
#include <string_view>

inline constexpr std::string_view PNG_EXTENSION = ".png";
inline constexpr std::string_view TXT_EXTENSION = ".txt";

// The Unicode default full lower-case form of the decoded name (one character may become two,
// a final capital sigma becomes ς). Keys compare code point by code point.
std::u32string lower_name(std::string_view native_name);

// The name without its last extension; a name whose dots all lead it has none (".png", "..").
std::string base_name(std::string_view native_name);
