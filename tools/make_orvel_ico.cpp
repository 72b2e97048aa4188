/*
 * Draws the icon at each size given, in argument order, and writes the file only once all of them
 * are packed.
 */
#include "tools/demo_files.h"
#include "tools/ico_file.h"
#include "tools/orvel_icon.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::cerr << "usage: make-orvel-ico OUTPUT.ico SIZE...\n";
        return 2;
    }
    // std::stoi throws for a word that is no number.
    try {
        std::vector<QImage> images;
        for (int i = 2; i < argc; ++i)
            images.push_back(orvel_icon(std::stoi(argv[i])));
        write_demo_file(argv[1], ico_file(images));
    } catch (const std::exception& e) {
        std::cerr << "make-orvel-ico: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
