/*
 * Turns raw monitoring figures into display text. formatSize() lets scaleValue() choose the unit
 * and unitName() translate it, and formatUsage() joins two such sizes with their share. Sizes and
 * percentages take their digits from localNumber(), so the decimal sign follows the default
 * locale. Nothing is kept between calls but the constant unit table.
 */
#include <libvsrclient/Formatting.h>

#include <QCoreApplication>
#include <QHash>
#include <QLocale>

#include <cmath>

namespace VsrClient
{

namespace
{

// The highest key of unitTable(). Scaling stops here, so a larger amount keeps this unit and its
// figure may reach base or more.
constexpr int LargestUnit = 4;

// The size unit table: built once, translated when a name is asked for so
// that the installed catalogue applies.
const QHash<int, const char*>& unitTable()
{
    static const QHash<int, const char*> units{
        {0, QT_TRANSLATE_NOOP("QObject", "B")},
        {1, QT_TRANSLATE_NOOP("QObject", "KiB")},
        {2, QT_TRANSLATE_NOOP("QObject", "MiB")},
        {3, QT_TRANSLATE_NOOP("QObject", "GiB")},
        {4, QT_TRANSLATE_NOOP("QObject", "TiB")},
    };
    return units;
}

// Fills the table during static initialisation instead of at the first lookup. Nothing reads the
// flag itself.
[[maybe_unused]] const bool unitTableBuilt = !unitTable().isEmpty();

// A figure in the interface's number format ("1,50" in French), without
// group separators.
QString localNumber(double value, int decimals)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

} // namespace

QPair<QString, int> scaleValue(qint64 value, int startUnit, int base)
{
    double d = double(value);
    // Tested before scaling, since -1 marks a missing amount. Other negative values are below
    // base, skip the loop and stay in startUnit.
    if (d == -1)
        return qMakePair(QString(), 0);
    int unit = startUnit;
    if (d >= base) {
        // With base 1024, 3145728 in unit 1 becomes 3072 in unit 2, then 3 in unit 3, where the
        // loop stops because 3 is below base.
        while (unit < LargestUnit) {
            ++unit;
            d /= base;
            if (d < base)
                break;
        }
    }
    return qMakePair(localNumber(d, 2), unit);
}

QString unitName(int unit, bool perTime, const QString& timeUnit)
{
    const char* name = unitTable().value(unit, nullptr);
    if (!name)
        return QString();
    // The context has to be the one given to QT_TRANSLATE_NOOP in the table, or the catalogue
    // entry is not found.
    QString text = QCoreApplication::translate("QObject", name);
    if (perTime)
        text += QLatin1Char('/') + timeUnit;
    return text;
}

QString formatSize(qint64 value, int startUnit, int base)
{
    const QPair<QString, int> scaled = scaleValue(value, startUnit, base);
    if (scaled.first.isNull())
        return QObject::tr("-");
    return QStringLiteral("%1 %2").arg(scaled.first, unitName(scaled.second, false, QString()));
}

QString formatUsage(qint64 used, qint64 total)
{
    // Converting used to double first avoids integer division and overflow. A zero total gives
    // infinity or NaN, which formatPercent() shows as "N/A".
    return QStringLiteral("%1 (%2) of %3")
        .arg(formatSize(used, 1, 1024), formatPercent(double(used) * 100 / double(total)),
             formatSize(total, 1, 1024));
}

QString formatPercent(double percent)
{
    // A share of a zero total, or a load the server could not measure, has
    // no figure.
    if (!std::isfinite(percent))
        return QObject::tr("N/A");
    // The 2 is a minimum field width, not a second value; even "5.0" has three characters, so
    // nothing is padded.
    return QStringLiteral("%1 %").arg(localNumber(percent, 1), 2);
}

QString formatPercentOf(double part, double whole)
{
    return formatPercent(part * 100 / whole);
}

QString formatUptime(int seconds)
{
    // For 93784 seconds: 1 day and a rest of 7384, which splits into 2 hours, 3 minutes and 4
    // seconds, shown as "1 day(s), 02:03:04".
    const int days = seconds / 86400;
    const int rest = seconds % 86400;
    const int hours = rest / 3600;
    const int minutes = rest % 3600 / 60;
    const int secs = rest % 60;
    return QObject::tr("%1 day(s), %2:%3:%4")
        .arg(QString::number(days), QStringLiteral("%1").arg(hours, 2, 10, QLatin1Char('0')),
             QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0')),
             QStringLiteral("%1").arg(secs, 2, 10, QLatin1Char('0')));
}

QString textOrDefault(const QString& text, const QString& fallback)
{
    // Null and empty differ here: an empty fallback that is not null is returned as it is.
    const QString other = fallback.isNull() ? QObject::tr("Default") : fallback;
    return text.isEmpty() ? other : text;
}

QPixmap pixmapFromPng(const QByteArray& data)
{
    QPixmap pixmap;
    pixmap.loadFromData(data, "png", Qt::AutoColor);
    return pixmap;
}

} // namespace VsrClient
