#pragma once

#include "tests/support/qt_printers.h"
#include "tests/support/test_support.h"

#include <QString>

#include <filesystem>
#include <initializer_list>
#include <string>

// Creates each entry in the folder: a name ending in "/" as a sub-folder, any other as an empty file.
inline void make_entries(const std::filesystem::path& folder, std::initializer_list<std::string> names)
{
    for (const std::string& name : names) {
        if (name.ends_with('/'))
            std::filesystem::create_directory(folder / name.substr(0, name.size() - 1));
        else
            write_file(folder / name, {});
    }
}
