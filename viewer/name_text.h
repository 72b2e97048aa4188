#pragma once

#include <string>
#include <string_view>

// File names arrive as the bytes the file system gave. To sort and match them as text they are
// decoded as UTF-8, each undecodable byte becoming the lone surrogate U+DC80 + byte: the
// decoding never fails, never merges two names, and the original bytes stay the entry.

inline constexpr std::string_view PNG_EXTENSION = ".png";
inline constexpr std::string_view TXT_EXTENSION = ".txt";

std::u32string decode_name(std::string_view native_name);

// The Unicode default full lower-case form of the decoded name (one character may become two,
// a final capital sigma becomes ς). Keys compare code point by code point.
std::u32string lower_name(std::string_view native_name);

// Whether the name ends in `lower_extension` (".png") in any mix of ASCII letter case.
bool has_extension(std::string_view native_name, std::string_view lower_extension);

// The name without its last extension; a name whose dots all lead it has none (".png", "..").
std::string base_name(std::string_view native_name);
