// QDataStream form of an access-control entry, so that entries and lists
// of them can travel as forwarded signal arguments and queued values:
// target, subject, rights (32-bit count, then each 64-bit id), set id.
#ifndef KORRIN_ACCESSCONTROLLISTSTREAM_H
#define KORRIN_ACCESSCONTROLLISTSTREAM_H

#include <korrin/accessrights.h>

#include <QDataStream>

namespace Korrin
{

QDataStream& operator<<(QDataStream& out, const AccessControlList& acl);
QDataStream& operator>>(QDataStream& in, AccessControlList& acl);

} // namespace Korrin

#endif
