// The reference for start-up time: an empty Qt Widgets main window, built like the viewer.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Empty"));
    window.setMinimumSize(900, 520);
    window.show();
    return app.exec();
}
