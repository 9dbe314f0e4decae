#include <QtIce/SignalPayload.h>

#include <QDataStream>
#include <QIODevice>
#include <QMetaType>
#include <QtEndian>

#include <new>

namespace QtIce
{

namespace
{
// Type id (4 bytes) and null flag (1 byte) of the smallest variant.
const int MinVariantSize = 5;

// Whether the variant that starts at payload[at] has a type that a
// forwarded signal's parameter can have. Its type number is Qt 4's (stream
// version 12); a user type follows with its name, which must name a type
// registered as a user type: Qt would read a built-in type under its name
// too ("QStringList").
bool isForwardedType(const QByteArray& payload, qint64 at)
{
    if(at + 4 > payload.size())
    {
        return false;
    }
    const quint32 type = qFromBigEndian<quint32>(payload.constData() + at);
    if(type == 127)
    {
        // The null flag, then the name as Qt reads it: a byte array, looked
        // up up to its first '\0'.
        const qint64 name = at + 4 + 1;
        if(name + 4 > payload.size())
        {
            return false;
        }
        const quint32 length = qFromBigEndian<quint32>(payload.constData() + name);
        if(length > payload.size() - name - 4)
        {
            return false;
        }
        const QByteArray typeName(payload.constData() + name + 4, static_cast<int>(length));
        return QMetaType::type(typeName.constData()) >= QMetaType::User;
    }
    switch(type)
    {
    case 1:   // bool
    case 2:   // int
    case 4:   // long long
    case 6:   // double
    case 10:  // QString
    case 12:  // QByteArray
    case 129: // long
        return true;
    default:
        return false;
    }
}
} // namespace

bool SignalPayload::encode(const QVariantList& arguments, QByteArray* payload)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    out << arguments;
    if(out.status() != QDataStream::Ok)
    {
        return false;
    }
    payload->swap(bytes);
    return true;
}

bool SignalPayload::decode(const QByteArray& payload, QVariantList* arguments)
{
    QDataStream in(payload);
    in.setVersion(StreamVersion);
    quint32 count = 0;
    in >> count;
    if(in.status() != QDataStream::Ok)
    {
        return false;
    }
    const qint64 left = payload.size() - static_cast<qint64>(sizeof(quint32));
    if(static_cast<qint64>(count) * MinVariantSize > left)
    {
        return false;
    }
    QVariantList list;
    list.reserve(static_cast<int>(count));
    try
    {
        for(quint32 i = 0; i < count; ++i)
        {
            if(!isForwardedType(payload, in.device()->pos()))
            {
                return false;
            }
            QVariant v;
            in >> v;
            if(in.status() != QDataStream::Ok)
            {
                return false;
            }
            list.append(v);
        }
    }
    catch(const std::bad_alloc&)
    {
        // A nested container announcing more elements than memory allows.
        return false;
    }
    arguments->swap(list);
    return true;
}

} // namespace QtIce
