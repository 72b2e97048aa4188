/*
 * Guards the standard streams first, then has Qt's messages printed to standard error, with a
 * fatal one ending the process.
 */
#include "app/widgets/process_guard.h"

#include "app/platform/stream_guard.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

void report_and_exit_on_fatal(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    if (type == QtFatalMsg) {
        // _Exit() need not flush stdio buffers, so the message is flushed by hand.
        std::fflush(stderr);
        std::_Exit(1);
    }
}

}  // namespace

void guard_process()
{
    guard_standard_streams();
    qInstallMessageHandler(report_and_exit_on_fatal);
}
