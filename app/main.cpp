#include "app/comic_viewer_app.h"
#include "app/fonts.h"
#include "app/process_guard.h"

#include <QApplication>

#include <exception>
#include <iostream>

int main(int argc, char* argv[])
{
    guard_process();
    QApplication app(argc, argv);
    install_font_substitutes();
    try {
        ComicViewerApp window;
        window.show();
        return app.exec();
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
}
