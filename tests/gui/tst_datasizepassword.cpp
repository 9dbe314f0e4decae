// formatDataSize and generatePassword.

#include "DataSize.h"
#include "PasswordGenerator.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace Cpn;

// generatePassword() takes no arguments and reads the default QSettings, so the password tests
// steer it by writing settings first.
class TestDataSizePassword : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void formatDataSize_data();
    void formatDataSize();
    void passwordDefaults();
    void passwordFromSettings_data();
    void passwordFromSettings();
    void passwordsDiffer();

private:
    QTemporaryDir m_settingsDir;
};

void TestDataSizePassword::initTestCase()
{
    QVERIFY(m_settingsDir.isValid());
    // Sends the user's native settings to the temporary folder on Unix, so that the clear() in
    // init() cannot wipe real ones. The organization and application names then select the file
    // within it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    QCoreApplication::setOrganizationName(QStringLiteral("ostrelle"));
    QCoreApplication::setApplicationName(QStringLiteral("caprona-test"));
}

void TestDataSizePassword::init()
{
    // Runs before each data row too, so a value written by one row does not leak into the next.
    QSettings().clear();
}

void TestDataSizePassword::formatDataSize_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // Only -1 stands for "no size"; another negative number such as -5 is formatted like any
    // value.
    QTest::newRow("no size") << qint64(-1) << "-";
    QTest::newRow("zero") << qint64(0) << "0.00 B";
    QTest::newRow("999") << qint64(999) << "999.00 B";
    QTest::newRow("1000") << qint64(1000) << "1.00 kB";
    // Units step by 1000, not 1024: 1536 / 1000 = 1.536, shown as 1.54.
    QTest::newRow("1536") << qint64(1536) << "1.54 kB";
    // 999999 is below a million, so kB is chosen first; 999.999 then rounds to 1000.00 without
    // moving on to MB.
    QTest::newRow("unit before rounding") << qint64(999999) << "1000.00 kB";
    QTest::newRow("1.5 GB") << qint64(1500000000) << "1.50 GB";
    QTest::newRow("1e15") << qint64(1000000000000000LL) << "1000.00 TB";
    // TB is the largest unit, so 1e18 / 1e12 gives 1000000.
    QTest::newRow("1e18 stays in TB") << qint64(1000000000000000000LL) << "1000000.00 TB";
    QTest::newRow("negative") << qint64(-5) << "-5.00 B";
}

void TestDataSizePassword::formatDataSize()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(QLocale::French));  // the separator ignores the locale
    QCOMPARE(Cpn::formatDataSize(bytes), text);
    QLocale::setDefault(QLocale::c());
}

void TestDataSizePassword::passwordDefaults()
{
    const QString password = generatePassword();
    QCOMPARE(password.size(), 10);
    // isLetterOrNumber() alone would also accept letters of other scripts, hence the ASCII limit.
    for (QChar c : password)
        QVERIFY2(c.unicode() < 128 && c.isLetterOrNumber(), qPrintable(password));
}

void TestDataSizePassword::passwordFromSettings_data()
{
    QTest::addColumn<QVariant>("allowed");
    QTest::addColumn<QVariant>("length");
    QTest::addColumn<int>("size");
    QTest::newRow("two letters") << QVariant("ab") << QVariant(200) << 200;
    QTest::newRow("non-ASCII set") << QVariant(QString::fromUtf8("éàü")) << QVariant(30) << 30;
    // An invalid QVariant leaves allowedCharacters unset, so the default set applies.
    QTest::newRow("length 0") << QVariant() << QVariant(0) << 0;
    QTest::newRow("negative length") << QVariant() << QVariant(-3) << 0;
    QTest::newRow("length not a number") << QVariant() << QVariant("ten") << 0;
    QTest::newRow("empty set refused") << QVariant("") << QVariant(10) << 0;
    QTest::newRow("one-character set refused") << QVariant("a") << QVariant(10) << 0;
}

void TestDataSizePassword::passwordFromSettings()
{
    QFETCH(QVariant, allowed);
    QFETCH(QVariant, length);
    QFETCH(int, size);
    {
        // The inner block ends this object and its group before generatePassword() reads the
        // settings.
        QSettings settings;
        settings.setIniCodec("UTF-8");
        settings.beginGroup(QStringLiteral("password"));
        if (allowed.isValid())
            settings.setValue(QStringLiteral("allowedCharacters"), allowed);
        settings.setValue(QStringLiteral("length"), length);
    }
    const QString password = generatePassword();
    QCOMPARE(password.size(), size);
    const QString set = allowed.isValid() ? allowed.toString() : QString();
    for (QChar c : password)
        QVERIFY2(set.isEmpty() || set.contains(c), qPrintable(password));
    // With even draws, 30 picks from three letters miss one of them about once in 60000 runs; the
    // shorter passwords are not checked.
    if (size >= 30)  // every allowed character turns up in a long password
        for (QChar c : set)
            QVERIFY2(password.contains(c), qPrintable(password));
}

void TestDataSizePassword::passwordsDiffer()
{
    QVERIFY(generatePassword() != generatePassword());
}

QTEST_GUILESS_MAIN(TestDataSizePassword)
#include "tst_datasizepassword.moc"
