/*
 * Turns server values into the forms the administration's models show or keep: times into local
 * text, API keys into masks, and id sequences into Qt lists and back in the same order.
 */
#include "AdminModelText.h"

#include <QDateTime>
#include <QLocale>

namespace Cpn
{

QString adminDateText(qlonglong msecsSinceEpoch)
{
    return QLocale::system().toString(QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).toLocalTime(),
                                      QLocale::ShortFormat);
}

QString maskedApiKey(const QString& key)
{
    if(key.isEmpty())
    {
        return QString();
    }
    // The same length for every key: the mask tells nothing of the key's.
    const QString mask(12, QChar(0x2022));
    // At nine characters four show and five stay hidden; at eight or fewer the tail would give
    // away half the key or more.
    if(key.size() <= 8)
    {
        return mask;
    }
    return mask + key.right(4);
}

QList<qlonglong> toIdList(const Korrin::LongList& ids)
{
    QList<qlonglong> result;
    result.reserve(ids.size());
    for(Ice::Long id : ids)
    {
        result.append(id);
    }
    return result;
}

Korrin::LongList toLongList(const QList<qlonglong>& ids)
{
    Korrin::LongList result;
    result.reserve(ids.size());
    for(qlonglong id : ids)
    {
        result.append(id);
    }
    return result;
}

} // namespace Cpn
