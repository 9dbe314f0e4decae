/*
 * Stores a log line's kind, text and time as given.
 */
#include "LogMessageItem.h"

LogMessageItem::LogMessageItem(MessageType type, const QString &message, const QDateTime &dateTime)
    : m_type(type)
    , m_message(message)
    , m_dateTime(dateTime)
{
}
