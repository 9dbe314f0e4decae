// Wire form of the Qt types carried by our Slice modules.
#include <QtIce/QtStreamHelpers.h>

#include <Ice/Ice.h>

#include <QtTest>

namespace
{

// Copies the buffer, so the result stays valid after the stream is gone.
QByteArray bytesOf(const Ice::OutputStream& os)
{
    return QByteArray(reinterpret_cast<const char*>(os.b.begin()), static_cast<int>(os.b.size()));
}

// Lets expected bytes be written with spaces between the fields.
QByteArray hex(const char* spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

// Reads a T back from raw bytes with the given communicator.
template<class T>
T readBack(const Ice::CommunicatorPtr& c, const QByteArray& bytes)
{
    const Ice::Byte* b = reinterpret_cast<const Ice::Byte*>(bytes.constData());
    Ice::InputStream is(c, std::make_pair(b, b + bytes.size()));
    T v;
    is.read(v);
    // A reader that consumed too little would otherwise go unnoticed. The exception type differs
    // from the one that the refusal tests catch, so it cannot pass for a refusal.
    if(is.pos() != static_cast<size_t>(bytes.size()))
    {
        throw std::runtime_error("trailing bytes left unread");
    }
    return v;
}

// Counterpart of readBack(): a value passed through both must come back equal.
template<class T>
QByteArray writeOut(const Ice::CommunicatorPtr& c, const T& v)
{
    Ice::OutputStream os(c);
    os.write(v);
    return bytesOf(os);
}

} // namespace

class TestQtStreamHelpers : public QObject
{
    Q_OBJECT

    Ice::CommunicatorPtr communicator;

private slots:
    void initTestCase()
    {
        communicator = Ice::initialize();
    }

    void cleanupTestCase()
    {
        communicator->destroy();
    }

    // A string is a size followed by UTF-16 units, low byte first. The size counts units, not
    // characters: U+1F600 becomes the pair D83D DE00, hence size 2 and the bytes 3D D8 00 DE.
    void stringGoldenBytes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("wire");
        QTest::newRow("e-acute") << QString::fromUtf8("\xC3\xA9") << hex("01 E9 00");
        QTest::newRow("ascii") << QStringLiteral("abc") << hex("03 61 00 62 00 63 00");
        QTest::newRow("non-BMP as surrogate pair") << QString::fromUcs4(U"\U0001F600") << hex("02 3D D8 00 DE");
        QTest::newRow("lone surrogate passes unchanged") << QString(QChar(0xD800)) << hex("01 00 D8");
        // 254 is the largest size that fits in one byte. From 255 on, FF announces a four-byte
        // size with the low byte first, so 255 reads FF FF 00 00 00. The replacement gives its
        // length explicitly because it contains a zero byte.
        QTest::newRow("254 units, short size") << QString(254, QLatin1Char('x'))
                                              << (hex("FE") + QByteArray(254, 'x').replace("x", QByteArray("x\0", 2)));
        QTest::newRow("255 units, long size") << QString(255, QLatin1Char('x'))
                                              << (hex("FF FF 00 00 00") + QByteArray(255, 'x').replace("x", QByteArray("x\0", 2)));
    }

    // Checks writing and reading against the same fixed bytes, not merely against each other, so
    // an error made alike in both directions is still found.
    void stringGoldenBytes()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, wire);
        QCOMPARE(writeOut(communicator, value).toHex(' '), wire.toHex(' '));
        const QString back = readBack<QString>(communicator, wire);
        QCOMPARE(back, value);
        QCOMPARE(back.size(), value.size());
    }

    // The wire has one form for both, a size of zero, so a null string does not survive the trip
    // as null.
    void nullAndEmptyStringsArriveEmptyNonNull()
    {
        const QByteArray fromNull = writeOut(communicator, QString());
        const QByteArray fromEmpty = writeOut(communicator, QStringLiteral(""));
        QCOMPARE(fromNull, hex("00"));
        QCOMPARE(fromEmpty, hex("00"));
        const QString back = readBack<QString>(communicator, fromNull);
        QVERIFY(back.isEmpty());
        QVERIFY(!back.isNull());
    }

    void containerGoldenBytes()
    {
        // Elements follow the count without padding, eight bytes each with the low byte first. -1
        // is therefore eight times FF.
        QList<Ice::Long> longs;
        longs << 5 << -1;
        QCOMPARE(writeOut(communicator, longs).toHex(' '),
                 hex("02 05 00 00 00 00 00 00 00 FF FF FF FF FF FF FF FF").toHex(' '));

        // The values 0 to 253 make 254 entries, the last one-byte count. Appending one more moves
        // the list to the five-byte form.
        QList<Ice::Int> ints;
        for(int i = 0; i < 254; ++i)
        {
            ints << i;
        }
        QCOMPARE(writeOut(communicator, ints).left(1), hex("FE"));
        ints << 254;
        QCOMPARE(writeOut(communicator, ints).left(5), hex("FF FF 00 00 00"));
        const QList<Ice::Int> intsBack = readBack<QList<Ice::Int> >(communicator, writeOut(communicator, ints));
        QCOMPARE(intsBack, ints);

        // The null string takes the single byte 00 at the end and reads back as an empty string.
        QStringList strings;
        strings << QStringLiteral("a") << QString();
        QCOMPARE(writeOut(communicator, strings), hex("02 01 61 00 00"));
        QCOMPARE(readBack<QStringList>(communicator, hex("02 01 61 00 00")), QStringList() << "a" << "");

        QCOMPARE(writeOut(communicator, QByteArray("\x01\x02", 2)), hex("02 01 02"));
        const QByteArray emptyBytes = readBack<QByteArray>(communicator, hex("00"));
        QVERIFY(emptyBytes.isEmpty());
    }

    // "b" is inserted first, yet "a" is written first, because QMap iterates in key order. That
    // makes the bytes predictable.
    void mapsWriteInKeyOrderAndLastRepeatedKeyWins()
    {
        QMap<QString, QString> m;
        m.insert(QStringLiteral("b"), QStringLiteral("2"));
        m.insert(QStringLiteral("a"), QStringLiteral("1"));
        QCOMPARE(writeOut(communicator, m), hex("02 01 61 00 01 31 00 01 62 00 01 32 00"));

        // Two pairs with the key "k": the value read last stays.
        typedef QMap<QString, QString> StringMap;
        const StringMap back = readBack<StringMap>(communicator, hex("02 01 6B 00 01 31 00 01 6B 00 01 32 00"));
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.value(QStringLiteral("k")), QStringLiteral("2"));

        // QHash promises no order, so this is checked by a round trip and not by fixed bytes.
        QHash<QString, bool> h;
        h.insert(QStringLiteral("x"), true);
        typedef QHash<QString, bool> BoolHash;
        const BoolHash hashBack = readBack<BoolHash>(communicator, writeOut(communicator, h));
        QCOMPARE(hashBack, h);
    }

    // A size that the remaining input cannot hold is refused before any
    // storage is reserved for it.
    void oversizedCountsAreRefused_data()
    {
        // The sizes claim more than follows. FF FF FF FF 7F is 2147483647, and two longs need 16
        // bytes where 8 are present. C8 is 200 strings, each at least one byte long, with two
        // bytes left. Four FF after the marker are -1 as a signed number.
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QString>("type");
        QTest::newRow("string of 2147483647 units") << hex("FF FF FF FF 7F 61 00") << "QString";
        QTest::newRow("string cut short") << hex("03 61 00 62") << "QString";
        QTest::newRow("bytes cut short") << hex("05 01 02") << "QByteArray";
        QTest::newRow("longs: 2147483647 entries") << hex("FF FF FF FF 7F 01 00 00 00 00 00 00 00") << "LongList";
        QTest::newRow("longs: 2 entries, 1 present") << hex("02 01 00 00 00 00 00 00 00") << "LongList";
        QTest::newRow("strings: 200 announced") << hex("C8 00 00") << "QStringList";
        QTest::newRow("map: 2147483647 pairs") << hex("FF FF FF FF 7F 00 00") << "QMap";
        QTest::newRow("negative size") << hex("FF FF FF FF FF") << "QString";
    }

    // A data row cannot carry a template argument, so the type column names the reader to run.
    // Names not listed fall through to the map.
    void oversizedCountsAreRefused()
    {
        QFETCH(QByteArray, wire);
        QFETCH(QString, type);
        try
        {
            if(type == "QString")
            {
                readBack<QString>(communicator, wire);
            }
            else if(type == "QByteArray")
            {
                readBack<QByteArray>(communicator, wire);
            }
            else if(type == "LongList")
            {
                readBack<QList<Ice::Long> >(communicator, wire);
            }
            else if(type == "QStringList")
            {
                readBack<QStringList>(communicator, wire);
            }
            else
            {
                readBack<QMap<QString, QString> >(communicator, wire);
            }
            // Reached when a reader accepted the input. An exception of another type is not caught
            // here and fails the test as well.
            QFAIL("no exception");
        }
        catch(const Ice::UnmarshalOutOfBoundsException&)
        {
        }
    }
};

QTEST_GUILESS_MAIN(TestQtStreamHelpers)
#include "tst_qtstreamhelpers.moc"
