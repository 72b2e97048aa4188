#pragma once

#include "app/rules/constants.h"
#include "app/rules/file_names.h"

#include <string>
#include <string_view>


// The Unicode default full lower-case form of the decoded name (one character may become two,
// a final capital sigma becomes ς). Keys compare code point by code point.
std::u32string lower_name(std::string_view native_name);

// The name without its last extension; a name whose dots all lead it has none (".png", "..").
std::string base_name(std::string_view native_name);
