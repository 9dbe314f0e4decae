// The local master's JSON files: a document that repeats a key in one of
// its objects is refused (Qt's parser leaks the value such a key replaces),
// and the seed files are read through that check.
#include <localmaster/core/JsonReader.h>
#include <localmaster/core/Platform.h>

#include <QtTest>

using LocalMaster::JsonReader;

class tst_LmJsonReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsObjects_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("keys");
        QTest::newRow("object") << QByteArray("{\"a\": {\"x\": 1}, \"b\": [1, 2]}") << true << 2;
        QTest::newRow("same key in two sibling objects")
            << QByteArray("{\"e\": {\"1\": {\"x\": 1}, \"2\": {\"x\": 2}}}") << true << 1;
        QTest::newRow("equal strings in an array") << QByteArray("{\"a\": [\"k\", \"k\"]}") << true << 1;
        QTest::newRow("repeated key inside a string value")
            << QByteArray("{\"a\": \"{\\\"b\\\":1,\\\"b\\\":2}\", \"b\": 1}") << true << 2;
        QTest::newRow("key repeated at the top") << QByteArray("{\"a\": 1, \"a\": 2}") << false << 0;
        QTest::newRow("key repeated in a nested object, object values")
            << QByteArray("{\"entities\": {\"1\": {\"x\": 1}, \"1\": {\"y\": 2}}}") << false << 0;
        QTest::newRow("key repeated with an escape") << QByteArray("{\"a\": [1], \"\\u0061\": [2]}") << false << 0;
        QTest::newRow("key repeated in an unterminated document")
            << QByteArray("{\"a\": {}, \"a\": {}") << false << 0;
        QTest::newRow("malformed") << QByteArray("{\"a\": ") << false << 0;
        QTest::newRow("an array, not an object") << QByteArray("[1, 2]") << false << 0;
    }

    void readsObjects()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, accepted);
        QFETCH(int, keys);
        QString error;
        const QJsonObject object = JsonReader::object(json, &error);
        QCOMPARE(error.isEmpty(), accepted);
        QCOMPARE(object.size(), keys);
    }

    // A seed file that repeats a key seeds nothing, as a malformed one.
    void seedFileRepeatingAKeyIsRefused()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("nodes.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"nodes\": [{\"name\": \"a\"}], \"nodes\": [{\"name\": \"b\"}]}");
        file.close();
        LocalMaster::Platform platform(Ice::ObjectAdapterPtr(), dir.filePath(QStringLiteral("data")), dir.path());
        QVERIFY(platform.seed(QStringLiteral("nodes")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_LmJsonReader)
#include "tst_lmjsonreader.moc"
