#include <korrin/ConnectionInfo.h>

namespace Korrin
{

// The settings store saves and loads the history as a variant: its stream
// operators must be known before the first settings access.
void registerConnectionInfoTypes()
{
    qRegisterMetaTypeStreamOperators<ConnectionInfo>("Korrin::ConnectionInfo");
    qRegisterMetaTypeStreamOperators<ConnectionInfoMap>("QMap<QString,Korrin::ConnectionInfo>");
    qRegisterMetaTypeStreamOperators<ConnectionHistory>("QMap<QString,QMap<QString,Korrin::ConnectionInfo> >");
}

QDataStream& operator<<(QDataStream& out, const ConnectionInfo& info)
{
    return out << info.password << info.lastConnection;
}

QDataStream& operator>>(QDataStream& in, ConnectionInfo& info)
{
    return in >> info.password >> info.lastConnection;
}

} // namespace Korrin
