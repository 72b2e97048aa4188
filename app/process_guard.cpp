#include "app/process_guard.h"

#include <QString>
#include <QtGlobal>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

void report_and_exit_on_fatal(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    if (type == QtFatalMsg) {
        std::fflush(stderr);
        std::_Exit(1);
    }
}

}  // namespace

void guard_process()
{
    // A closed standard stream would be handed to the next file or socket opened, and log
    // lines would land there; /dev/null keeps the slot taken.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1)
            open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    }
    // A reader who closes the pipe behind our standard output must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    qInstallMessageHandler(report_and_exit_on_fatal);
}
