/*
 * Scales a byte count down by 1000 at a time and prints it with the unit it ends on.
 */
#include "DataSize.h"

#include <QObject>

namespace Cpn {

QString formatDataSize(qint64 bytes)
{
    double x = static_cast<double>(bytes);
    if (x == -1)
        return QObject::tr("-");

    // The names are only marked for translation here; tr below translates the one chosen.
    const char *const units[] = {
        QT_TRANSLATE_NOOP("QObject", "B"),  QT_TRANSLATE_NOOP("QObject", "kB"),
        QT_TRANSLATE_NOOP("QObject", "MB"), QT_TRANSLATE_NOOP("QObject", "GB"),
        QT_TRANSLATE_NOOP("QObject", "TB"),
    };
    const int last = int(sizeof(units) / sizeof(units[0])) - 1;
    int unit = 0;
    // TB is the last unit, so 2500000000000000 bytes stop there and give "2500.00 TB".
    while (x >= 1000 && unit < last) {
        x /= 1000;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(QString::number(x, 'f', 2), QObject::tr(units[unit]));
}

} // namespace Cpn
