#include "app/widgets/fonts.h"
#include "app/widgets/guarded_application.h"
#include <gtest/gtest.h>

// One QApplication for every test of a binary, on the offscreen platform unless one is chosen.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    GuardedApplication app(argc, argv);
    install_font_substitutes();
    return RUN_ALL_TESTS();
}
