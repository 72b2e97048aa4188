#pragma once

// Kept free of Qt: one implementation per platform, chosen by the build.

#include <filesystem>
#include <string>
#include <string_view>

// The program keeps every file name as a std::string. Where the system's names are bytes, those
// bytes are the name, unchanged. Where they are UTF-16, the name is its WTF-8 form: UTF-8, with
// an unpaired surrogate written as the three-byte sequence of its code point. decode_name reads
// those three bytes as three escaped bytes, which keeps code-point order and never merges names.

// The program's form of one name that the file system gave (path::native() of a file name).
std::string name_from_native(const std::filesystem::path::string_type& native_name);

// The path that names the file again, for joining onto a folder.
std::filesystem::path path_from_name(std::string_view name);

// The file of that name directly inside folder.
inline std::filesystem::path path_in(const std::filesystem::path& folder, std::string_view name)
{
    return folder / path_from_name(name);
}

// The name of a path's last component, in the program's form.
inline std::string file_name_of(const std::filesystem::path& path)
{
    return name_from_native(path.filename().native());
}
