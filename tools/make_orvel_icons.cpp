/*
 * Writes one PNG for each size on the command line, making its directory first. The first failure
 * ends the run with exit code 1 and leaves the icons already written in place; too few arguments
 * give 2.
 */
#include "tools/demo_files.h"
#include "tools/orvel_icon.h"

#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Lays the icons out as the hicolor theme does: DIR/NxN/apps/NAME.png.
void write_icons(const fs::path& dir, const std::string& name, int count, char* sizes[])
{
    for (int i = 0; i < count; ++i) {
        // stoi throws on text that doesn't start with a number, and main reports that like a
        // failed write.
        const int size = std::stoi(sizes[i]);
        const fs::path apps = dir / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        make_demo_dir(apps);
        write_demo_png(apps / (name + ".png"), orvel_icon(size));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::cerr << "usage: make-orvel-icons OUTPUT_DIR ICON_NAME SIZE...\n";
        return 2;
    }
    try {
        write_icons(argv[1], argv[2], argc - 3, argv + 3);
    } catch (const std::exception& e) {
        std::cerr << "make-orvel-icons: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
