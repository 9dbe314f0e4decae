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

// An API key as the administration shows it, in tables, filters and
// messages: a fixed run of bullets, then the key's last four characters so
// that a user can tell keys apart; a key of eight characters or fewer shows
// the bullets alone. Empty for an empty key. The full key is only ever
// copied, never shown.
QString maskedApiKey(const QString& key);

QList<qlonglong> toIdList(const Korrin::LongList& ids);
Korrin::LongList toLongList(const QList<qlonglong>& ids);

} // namespace Cpn

#endif // CPN_ADMINMODELTEXT_H
