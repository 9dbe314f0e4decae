/*
 * Copies each Qt log message into a list guarded by a mutex, then hands it on to the handler that
 * install() displaced.
 */
#include "MessageRecorder.h"

#include <mutex>

namespace
{
std::mutex recordMutex;
QList<RecordedMessage> recorded;
QtMessageHandler previousHandler = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        std::lock_guard<std::mutex> lock(recordMutex);
        recorded.append(RecordedMessage{type, QByteArray(context.category), text});
    }
    previousHandler(type, context, text);
}
} // namespace

namespace MessageRecorder
{

void install()
{
    // A second call would store recordMessage as its own previous handler, and the next message
    // would recurse without end.
    previousHandler = qInstallMessageHandler(recordMessage);
}

QList<RecordedMessage> messages()
{
    std::lock_guard<std::mutex> lock(recordMutex);
    return recorded;
}

void clear()
{
    std::lock_guard<std::mutex> lock(recordMutex);
    recorded.clear();
}

} // namespace MessageRecorder
