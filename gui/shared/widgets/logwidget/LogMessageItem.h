#ifndef CPN_LOGMESSAGEITEM_H
#define CPN_LOGMESSAGEITEM_H

#include <QDateTime>
#include <QMetaType>
#include <QString>

// One line of the log pane. The kinds 0 to 3 are Qt's message types; 4 is a
// trace line sent by the platform master (and Qt's info messages). Any
// other number is kept as an unknown kind, hence the fixed underlying type.
class LogMessageItem
{
public:
    enum MessageType : int { Debug = 0, Warning = 1, Error = 2, Fatal = 3, MasterInfo = 4 };

    LogMessageItem(MessageType type, const QString &message, const QDateTime &dateTime);

    MessageType type() const { return m_type; }
    QString message() const { return m_message; }
    QDateTime dateTime() const { return m_dateTime; }

private:
    MessageType m_type;
    QString m_message;
    QDateTime m_dateTime;
};

Q_DECLARE_METATYPE(LogMessageItem::MessageType)

#endif // CPN_LOGMESSAGEITEM_H
