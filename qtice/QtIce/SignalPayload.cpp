#include <QtIce/SignalPayload.h>

#include <QDataStream>

#include <new>

namespace QtIce
{

namespace
{
// Type id (4 bytes) and null flag (1 byte) of the smallest variant.
const int MinVariantSize = 5;
}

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
