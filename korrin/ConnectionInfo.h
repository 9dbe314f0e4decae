// One user's entry in the connection history of a server.
#ifndef KORRIN_CONNECTIONINFO_H
#define KORRIN_CONNECTIONINFO_H

#include <QDataStream>
#include <QMap>
#include <QMetaType>
#include <QString>

namespace Korrin
{

struct ConnectionInfo
{
    // Empty in every entry this program writes: remembered passwords live
    // in the credential store. Earlier versions wrote them here.
    QString password;
    // Milliseconds since the epoch of the last successful login; 0 for an
    // entry carried over from the legacy keys.
    qint64 lastConnection = 0;
};

// User name to entry, and server key to users.
typedef QMap<QString, ConnectionInfo> ConnectionInfoMap;
typedef QMap<QString, ConnectionInfoMap> ConnectionHistory;

QDataStream& operator<<(QDataStream& out, const ConnectionInfo& info);
QDataStream& operator>>(QDataStream& in, ConnectionInfo& info);

// Makes the history storable in the settings; runs during static
// initialisation of every program that uses the history, and may run again.
void registerConnectionInfoTypes();

} // namespace Korrin

Q_DECLARE_METATYPE(Korrin::ConnectionInfo)

#endif
