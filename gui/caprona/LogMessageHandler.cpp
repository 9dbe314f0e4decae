/*
 * Chains a Qt message handler in front of the existing one, so that messages reach both the
 * earlier output and the main window.
 */
#include "LogMessageHandler.h"

#include "CpnMainWindow.h"

#include <QDateTime>
#include <QString>

#include <cstdio>

namespace Cpn {

namespace {

QtMessageHandler s_previousHandler = nullptr;
bool s_installed = false;

} // namespace

void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    if (s_previousHandler) {
        s_previousHandler(type, context, msg);
    } else {
        std::fprintf(stderr, "%s\n", msg.toUtf8().constData());
        std::fflush(stderr);
    }
    // Without a window the message goes only to the output above. The cast passes the number of
    // the Qt type on unchanged.
    if (CpnMainWindow *window = CpnMainWindow::mainWindow())
        window->addLogMessage(LogMessageItem::MessageType(type), msg, QDateTime::currentDateTime());
}

void installLogMessageHandler()
{
    s_previousHandler = qInstallMessageHandler(logMessageHandler);
    s_installed = true;
}

void restoreLogMessageHandler()
{
    if (!s_installed)
        return;
    qInstallMessageHandler(s_previousHandler);
    s_previousHandler = nullptr;
    s_installed = false;
}

} // namespace Cpn
