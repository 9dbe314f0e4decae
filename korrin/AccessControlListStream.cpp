/*
 * Writes and reads an access-control entry field by field; both operators must keep the same order
 * and widths, since the stream carries no field names.
 */
#include <korrin/AccessControlListStream.h>

namespace Korrin
{

QDataStream& operator<<(QDataStream& out, const AccessControlList& acl)
{
    out << acl.target << acl.subject;
    out << quint32(acl.rights.size());
    for(Ice::Long right : acl.rights)
    {
        out << qint64(right);
    }
    out << qint64(acl.hSetId);
    return out;
}

QDataStream& operator>>(QDataStream& in, AccessControlList& acl)
{
    AccessControlList read;
    quint32 count = 0;
    in >> read.target >> read.subject >> count;
    // The status test ends the loop early when the data runs out before the announced count.
    for(quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i)
    {
        qint64 right = 0;
        in >> right;
        read.rights.append(right);
    }
    qint64 hSetId = 0;
    in >> hSetId;
    read.hSetId = hSetId;
    // A failed read leaves acl as it was.
    if(in.status() == QDataStream::Ok)
    {
        acl = read;
    }
    return in;
}

} // namespace Korrin
