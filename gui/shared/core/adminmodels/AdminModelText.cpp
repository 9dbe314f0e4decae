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
