/*
 * Guards the process before Qt starts, then sets up fonts and sound ahead of the window.
 */
#include "app/widgets/comic_viewer_app.h"
#include "app/widgets/fonts.h"
#include "app/widgets/guarded_application.h"
#include "app/widgets/process_guard.h"
#include "intro_player/platform/sound_facility.h"

#include <exception>
#include <iostream>

int main(int argc, char* argv[])
{
    guard_process();
    GuardedApplication app(argc, argv);
    install_font_substitutes();
    platform_sound_facility();  // settles once, before any intro, whether sound can play
    // The window lives inside the block, so it is destroyed before the application object, also
    // when an exception ends the run.
    try {
        ComicViewerApp window;
        window.show();
        return app.exec();
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
}
