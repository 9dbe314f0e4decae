// Display texts of monitoring figures and the screenshot decoder.
#include <libvsrclient/Formatting.h>

#include <QBuffer>
#include <QImage>
#include <QtTest>

using namespace VsrClient;

// Pins the exact strings, unit steps and null results that the library's formatting functions
// give. Qt Test runs each _data slot before the slot of the same name, then calls that slot once
// per row; the slot fetches its columns by name and compares the library's answer with the
// expected one. Units are plain indices, 0 for B up to 4 for TiB, and sizes step by 1024. Two
// slots have no table: one decodes PNG bytes, the other swaps the process-wide default locale and
// puts it back.
class TestFormatting : public QObject
{
    Q_OBJECT

private slots:
    void sizes_data();
    void sizes();
    void scaledValue_data();
    void scaledValue();
    void unitNames_data();
    void unitNames();
    void percents_data();
    void percents();
    void usages_data();
    void usages();
    void uptimes_data();
    void uptimes();
    void defaults_data();
    void defaults();
    void pixmaps();
    void numbersFollowTheInterfaceLocale();
};

void TestFormatting::sizes_data()
{
    // Column types must match the streamed values exactly, hence the qint64 casts in the rows. A
    // plain literal is turned into a QString by Qt Test's own operator.
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("startUnit");
    QTest::addColumn<QString>("expected");
    const qint64 tib = Q_INT64_C(1) << 40;
    // -1 marks a missing figure, whatever the start unit; -5 in the last row is an ordinary
    // number.
    QTest::newRow("missing") << qint64(-1) << 0 << "-";
    QTest::newRow("missing KiB") << qint64(-1) << 1 << "-";
    QTest::newRow("zero") << qint64(0) << 0 << "0.00 B";
    QTest::newRow("512 B") << qint64(512) << 0 << "512.00 B";
    QTest::newRow("1023 B") << qint64(1023) << 0 << "1023.00 B";
    QTest::newRow("1024 B") << qint64(1024) << 0 << "1.00 KiB";
    QTest::newRow("1536 B") << qint64(1536) << 0 << "1.50 KiB";
    QTest::newRow("3 KiB") << qint64(3) << 1 << "3.00 KiB";
    QTest::newRow("2048 MiB") << qint64(2048) << 2 << "2.00 GiB";
    // 3 * 2^29 KiB is 1.5 * 2^30 KiB, so three steps up from KiB give 1.50 TiB.
    QTest::newRow("1 TiB and a half in KiB") << qint64(3) * (Q_INT64_C(1) << 29) << 1 << "1.50 TiB";
    // TiB is the last unit: 5 * 1024 * 2^40 bytes stay at 5120 TiB, written without digit
    // grouping.
    QTest::newRow("5 PiB stops at TiB") << 5 * 1024 * tib << 0 << "5120.00 TiB";
    QTest::newRow("negative") << qint64(-5) << 0 << "-5.00 B";
}

void TestFormatting::sizes()
{
    QFETCH(qint64, value);
    QFETCH(int, startUnit);
    QFETCH(QString, expected);
    QCOMPARE(formatSize(value, startUnit, 1024), expected);
}

void TestFormatting::scaledValue_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("startUnit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");
    // A missing value gives a null text and unit 0, although the start unit is 2.
    QTest::newRow("missing") << qint64(-1) << 2 << QString() << 0;
    QTest::newRow("below base") << qint64(1000) << 2 << "1000.00" << 2;
    // Already in the last unit, so 4096 is not divided although it exceeds the base.
    QTest::newRow("from TiB") << qint64(4096) << 4 << "4096.00" << 4;
    QTest::newRow("megabytes to GiB") << qint64(1536) << 2 << "1.50" << 3;
}

void TestFormatting::scaledValue()
{
    QFETCH(qint64, value);
    QFETCH(int, startUnit);
    QFETCH(QString, text);
    QFETCH(int, unit);
    const QPair<QString, int> scaled = scaleValue(value, startUnit, 1024);
    QCOMPARE(scaled.first, text);
    // QCOMPARE takes a null and an empty QString as equal, so nullness needs its own check.
    QCOMPARE(scaled.first.isNull(), text.isNull());
    QCOMPARE(scaled.second, unit);
}

void TestFormatting::unitNames_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("perTime");
    QTest::addColumn<QString>("expected");
    QTest::newRow("B") << 0 << false << "B";
    QTest::newRow("TiB") << 4 << false << "TiB";
    QTest::newRow("MiB/s") << 2 << true << "MiB/s";
    // An index outside the known units gives a null name, and asking for a rate must not add a
    // time suffix to it.
    QTest::newRow("unknown") << 7 << false << QString();
    QTest::newRow("unknown rate") << -1 << true << QString();
}

void TestFormatting::unitNames()
{
    QFETCH(int, unit);
    QFETCH(bool, perTime);
    QFETCH(QString, expected);
    const QString name = unitName(unit, perTime, QStringLiteral("s"));
    QCOMPARE(name, expected);
    QCOMPARE(name.isNull(), expected.isNull());
}

void TestFormatting::percents_data()
{
    QTest::addColumn<double>("part");
    QTest::addColumn<double>("whole");
    QTest::addColumn<QString>("expected");
    // whole 100: formatPercentOf(x, 100) is formatPercent(x).
    QTest::newRow("5") << 5.0 << 100.0 << "5.0 %";
    QTest::newRow("42.5") << 42.5 << 100.0 << "42.5 %";
    QTest::newRow("0") << 0.0 << 100.0 << "0.0 %";
    QTest::newRow("100") << 100.0 << 100.0 << "100.0 %";
    // One decimal is kept: 1 of 3 is 33.33... % and shows as 33.3, while 0.04 % below shows as
    // 0.0.
    QTest::newRow("rounded") << 1.0 << 3.0 << "33.3 %";
    QTest::newRow("small") << 0.04 << 100.0 << "0.0 %";
    // A zero whole has no share.
    QTest::newRow("of nothing") << 0.0 << 0.0 << "N/A";
    QTest::newRow("some of nothing") << 3.0 << 0.0 << "N/A";
    // A load the server could not measure.
    QTest::newRow("unmeasured") << qQNaN() << 100.0 << "N/A";
}

void TestFormatting::percents()
{
    QFETCH(double, part);
    QFETCH(double, whole);
    QFETCH(QString, expected);
    QCOMPARE(formatPercentOf(part, whole), expected);
    // Rows out of 100 double as cases for formatPercent(), the NaN row included.
    if (whole == 100.0)
        QCOMPARE(formatPercent(part), expected);
}

void TestFormatting::usages_data()
{
    QTest::addColumn<qint64>("used");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("expected");
    // Both figures are KiB counts and each picks its own unit: 2048 KiB becomes 2.00 MiB while 512
    // KiB stays as it is. The share is 512 / 2048 = 25 %.
    QTest::newRow("quarter") << qint64(512) << qint64(2048) << "512.00 KiB (25.0 %) of 2.00 MiB";
    QTest::newRow("full") << qint64(1048576) << qint64(1048576) << "1.00 GiB (100.0 %) of 1.00 GiB";
    QTest::newRow("nothing used") << qint64(0) << qint64(1024) << "0.00 KiB (0.0 %) of 1.00 MiB";
    // A host without swap.
    QTest::newRow("no total") << qint64(0) << qint64(0) << "0.00 KiB (N/A) of 0.00 KiB";
}

void TestFormatting::usages()
{
    QFETCH(qint64, used);
    QFETCH(qint64, total);
    QFETCH(QString, expected);
    QCOMPARE(formatUsage(used, total), expected);
}

void TestFormatting::uptimes_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0 << "0 day(s), 00:00:00";
    QTest::newRow("59 s") << 59 << "0 day(s), 00:00:59";
    // 93784 = 86400 + 2 * 3600 + 3 * 60 + 4.
    QTest::newRow("one day and a bit") << 93784 << "1 day(s), 02:03:04";
    QTest::newRow("hundred days") << 100 * 86400 + 3599 << "100 day(s), 00:59:59";
}

void TestFormatting::uptimes()
{
    QFETCH(int, seconds);
    QFETCH(QString, expected);
    QCOMPARE(formatUptime(seconds), expected);
}

void TestFormatting::defaults_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("expected");
    // An empty text takes the fallback, and only a null fallback gives way to "Default". An empty
    // but non-null fallback is used as it is, so "" and QString() mean different things as second
    // argument.
    QTest::newRow("empty, null fallback") << QString("") << QString() << "Default";
    QTest::newRow("null, null fallback") << QString() << QString() << "Default";
    QTest::newRow("text, null fallback") << "x" << QString() << "x";
    QTest::newRow("empty, fallback") << QString() << "key" << "key";
    QTest::newRow("empty, empty fallback") << QString() << QString("") << "";
    QTest::newRow("text, fallback") << "name" << "key" << "name";
}

void TestFormatting::defaults()
{
    QFETCH(QString, text);
    QFETCH(QString, fallback);
    QFETCH(QString, expected);
    QCOMPARE(textOrDefault(text, fallback), expected);
}

void TestFormatting::pixmaps()
{
    // PNG is lossless, so the colour can be compared exactly after the round trip; unequal sides
    // would show swapped width and height.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "PNG"));

    const QPixmap pixmap = pixmapFromPng(png);
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.size(), QSize(3, 2));
    QCOMPARE(pixmap.toImage().pixelColor(1, 1), QColor(Qt::red));

    QVERIFY(pixmapFromPng(QByteArray("not a picture")).isNull());
    QVERIFY(pixmapFromPng(QByteArray()).isNull());
    // A PNG cut in half must give a null pixmap, not a partly filled one.
    QVERIFY(pixmapFromPng(png.left(png.size() / 2)).isNull());
}

void TestFormatting::numbersFollowTheInterfaceLocale()
{
    // A default-constructed QLocale takes the current default, which is kept here for the restore
    // below.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QString size = formatSize(1536, 0, 1024);
    const QString percent = formatPercent(42.5);
    const QPair<QString, int> scaled = scaleValue(1536, 2, 1024);
    // Restore before comparing: a failing QCOMPARE returns from the slot at once and would leave
    // French as the default.
    QLocale::setDefault(saved);
    QCOMPARE(size, QStringLiteral("1,50 KiB"));
    QCOMPARE(percent, QStringLiteral("42,5 %"));
    QCOMPARE(scaled.first, QStringLiteral("1,50"));
}

// QPixmap needs a GUI application object, which QTEST_MAIN creates in a Qt GUI build.
QTEST_MAIN(TestFormatting)
#include "tst_vcformatting.moc"
