/*
 * File names are bytes here, so both directions copy them without checking.
 */
#include "app/platform/native_names.h"

std::string name_from_native(const std::filesystem::path::string_type& native_name)
{
    return native_name;
}

std::filesystem::path path_from_name(std::string_view name)
{
    return std::filesystem::path(std::string(name));
}
