#pragma once

#include <QApplication>

// The application object. A failure that an event handler leaves uncaught is reported on the
// standard error stream and the event loop goes on, instead of ending the program.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
