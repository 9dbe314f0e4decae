// Display texts of monitoring figures: sizes with binary units, percentages,
// usages and uptimes; a default text; PNG bytes to a pixmap. Every caller
// passes base 1024.
#ifndef LIBVSRCLIENT_FORMATTING_H
#define LIBVSRCLIENT_FORMATTING_H

#include <QByteArray>
#include <QPair>
#include <QPixmap>
#include <QString>

namespace VsrClient
{

// Units: 0 "B", 1 "KiB", 2 "MiB", 3 "GiB", 4 "TiB".

// The value read in startUnit, divided by base while it is at least base
// and a larger unit exists: the number with two decimals and the unit
// reached. -1 (a missing amount) gives a null text and unit 0.
QPair<QString, int> scaleValue(qint64 value, int startUnit, int base);

// The unit's name (a null string for an unknown index), followed by "/" and
// timeUnit when perTime is set.
QString unitName(int unit, bool perTime, const QString& timeUnit);

// "1.50 KiB"; "-" for -1.
QString formatSize(qint64 value, int startUnit, int base);

// "512.00 KiB (25.0 %) of 2.00 MiB": both amounts in KiB.
QString formatUsage(qint64 used, qint64 total);

// "42.5 %", "5.0 %".
QString formatPercent(double percent);

// formatPercent(part * 100 / whole).
QString formatPercentOf(double part, double whole);

// "1 day(s), 02:03:04".
QString formatUptime(int seconds);

// text when it is not empty, else the fallback; a null fallback stands for
// the translated "Default".
QString textOrDefault(const QString& text, const QString& fallback);

// A null pixmap for bytes that are no PNG image.
QPixmap pixmapFromPng(const QByteArray& data);

} // namespace VsrClient

#endif
