#include "tools/demo_comic.h"

#include <QGuiApplication>

#include <iostream>

int main(int argc, char* argv[])
{
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: make-demo-comic OUTPUT_DIR [VIEWER_EXECUTABLE]\n";
        return 2;
    }
    // Only fonts are needed from the window system, so no display is ever opened.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    auto failure = write_demo_base(argv[1]);
    if (!failure && argc == 3)
        failure = link_viewer(argv[1], argv[2]);
    if (failure) {
        std::cerr << "make-demo-comic: " << *failure << '\n';
        return 1;
    }
    return 0;
}
