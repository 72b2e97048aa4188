#include "app/platform/stream_guard.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

void guard_standard_streams()
{
    // A closed standard stream would be handed to the next file or socket opened, and log
    // lines would land there; /dev/null keeps the slot taken.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1)
            open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    }
    // A reader who closes the pipe behind our standard output must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
}
