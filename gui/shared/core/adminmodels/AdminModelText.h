// Small conversions shared by the administration's models.
#ifndef CPN_ADMINMODELTEXT_H
#define CPN_ADMINMODELTEXT_H

#include <korrin/types.h>

#include <QList>
#include <QString>

namespace Cpn
{

// A server time (milliseconds since 1970-01-01 UTC) in local time, as the
// system's short date and time.
QString adminDateText(qlonglong msecsSinceEpoch);

QList<qlonglong> toIdList(const Korrin::LongList& ids);
Korrin::LongList toLongList(const QList<qlonglong>& ids);

} // namespace Cpn

#endif // CPN_ADMINMODELTEXT_H
