/*
 * Gives each test a unique temporary folder to fill with source files, and removes it when the
 * object goes out of scope.
 */
#pragma once

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

// A folder of its own in which source files are planted; gone with the object.
class PlantedTree {
public:
    PlantedTree()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tnwl-layers-XXXXXX").string();
        // Replaces the X characters in the string itself, so the pattern must be writable and
        // holds the real path afterwards.
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        root_ = pattern;
    }
    ~PlantedTree()
    {
        // Keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    PlantedTree(const PlantedTree&) = delete;
    PlantedTree& operator=(const PlantedTree&) = delete;

    void plant(const std::string& file, const std::string& text)
    {
        std::filesystem::create_directories((root_ / file).parent_path());
        // Planting the same path again replaces its text.
        std::ofstream(root_ / file) << text << '\n';
    }

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};
