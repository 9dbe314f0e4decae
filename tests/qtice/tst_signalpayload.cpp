// The wire form of forwarded signal arguments.
#include <QtIce/SignalPayload.h>

#include <QtTest>

class tst_SignalPayload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Numbers are big-endian. The payload starts with a four-byte argument count, and each
    // argument is a four-byte type number, a null flag byte and the value.
    void encodesAsQt4VariantList_data()
    {
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no argument") << QVariantList() << QByteArray::fromHex("00000000");
        // Type 10, flag 0, then a length of 6 in bytes, not characters: three UTF-16 units, high
        // byte first.
        QTest::newRow("QString abc") << QVariantList{QStringLiteral("abc")}
                                     << QByteArray::fromHex("00000001" "0000000a" "00" "00000006" "006100620063");
        // long keeps the Qt 4 number 129; a 64-bit integer is type 4.
        QTest::newRow("long") << QVariantList{QVariant::fromValue(long(-2))}
                              << QByteArray::fromHex("00000001" "00000081" "00" "fffffffffffffffe");
        // 1 shifted by 40 sets one bit in the sixth byte from the right. The byte array is type
        // 12, with length 2 and the bytes of "xy".
        QTest::newRow("qint64 and bytes")
            << QVariantList{QVariant::fromValue(qint64(1) << 40), QByteArray("xy")}
            << QByteArray::fromHex("00000002" "00000004" "00" "0000010000000000" "0000000c" "00" "00000002" "7879");
        QTest::newRow("bool, int and double")
            << QVariantList{true, 7, 0.5}
            << QByteArray::fromHex("00000003" "00000001" "00" "01" "00000002" "00" "00000007" "00000006" "00"
                                   "3fe0000000000000");
    }

    // Encodes, compares with the fixed bytes, then decodes those same bytes, so both directions
    // are tied to one layout.
    void encodesAsQt4VariantList()
    {
        QFETCH(QVariantList, arguments);
        QFETCH(QByteArray, bytes);
        QByteArray payload;
        QVERIFY(QtIce::SignalPayload::encode(arguments, &payload));
        QCOMPARE(payload.toHex(), bytes.toHex());

        QVariantList back;
        QVERIFY(QtIce::SignalPayload::decode(payload, &back));
        QCOMPARE(back, arguments);
    }

    void rejectsMalformedPayloads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("short count") << QByteArray::fromHex("000000");
        // The length promises six bytes, but only two follow.
        QTest::newRow("truncated string") << QByteArray::fromHex("00000001" "0000000a" "00" "00000006" "0061");
        QTest::newRow("count beyond the data") << QByteArray::fromHex("7fffffff" "0000000a" "00" "00000000");
        // Type 127 is followed by a type name whose length includes the closing zero: eight
        // characters plus one give 9. The name is not registered, so no value can be built.
        QTest::newRow("unregistered user type")
            << QByteArray::fromHex("00000001" "0000007f" "00" "00000009") + QByteArray("No::Such", 9);
        QTest::newRow("nested list announcing 2^31 elements")
            << QByteArray::fromHex("00000001" "00000009" "00" "7fffffff");
        // No signal parameter is a Qt container, a date or an image: their
        // readers reserve what a count announces, so they are never run.
        QTest::newRow("string list announcing 2^28 strings")
            << QByteArray::fromHex("00000001" "0000000b" "00" "10000000" "00000002" "0061");
        QTest::newRow("well-formed string list")
            << QByteArray::fromHex("00000001" "0000000b" "00" "00000001" "00000002" "0061");
        QTest::newRow("empty map") << QByteArray::fromHex("00000001" "00000008" "00" "00000000");
        // The container is also refused when it is reached by its name instead of its built-in
        // number 11.
        QTest::newRow("string list named as a user type")
            << QByteArray::fromHex("00000001" "0000007f" "00" "0000000c") + QByteArray("QStringList", 12)
                   + QByteArray::fromHex("00000001" "00000002" "0061");
        // The first argument is valid, but the second makes the whole payload fail.
        QTest::newRow("date after a string")
            << QByteArray::fromHex("00000002" "0000000a" "00" "00000002" "0061" "0000000e" "00" "00253d8c");
    }

    // The list is filled beforehand to show that a failed decode leaves the caller's list as it
    // was, with no arguments read before the error.
    void rejectsMalformedPayloads()
    {
        QFETCH(QByteArray, bytes);
        QVariantList arguments{QStringLiteral("untouched")};
        QVERIFY(!QtIce::SignalPayload::decode(bytes, &arguments));
        QCOMPARE(arguments, QVariantList{QStringLiteral("untouched")});
    }
};

QTEST_GUILESS_MAIN(tst_SignalPayload)
#include "tst_signalpayload.moc"
