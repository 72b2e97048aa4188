#include <QGuiApplication>
#include <gtest/gtest.h>

// For the tests of the widget-free libraries: an event loop for what worker threads hand back,
// and pixmaps on the offscreen platform.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
