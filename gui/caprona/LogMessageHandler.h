#ifndef CPN_LOGMESSAGEHANDLER_H
#define CPN_LOGMESSAGEHANDLER_H

#include <QtGlobal>

class QMessageLogContext;
class QString;

namespace Cpn {

// Qt message handler of the main window: hands every message on to the
// handler installed before it and adds it to the log pane.
void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg);

// Installs logMessageHandler and keeps the previous handler.
void installLogMessageHandler();

// Puts the previous handler back; does nothing when ours is not installed.
void restoreLogMessageHandler();

} // namespace Cpn

#endif // CPN_LOGMESSAGEHANDLER_H
