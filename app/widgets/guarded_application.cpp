/*
 * Wraps event delivery so that an exception from a handler is printed and the event is reported as
 * not handled, by returning false.
 */
#include "app/widgets/guarded_application.h"

#include <exception>
#include <iostream>

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::endl;
    } catch (...) {
        std::cerr << "unknown failure in an event handler" << std::endl;
    }
    return false;
}
