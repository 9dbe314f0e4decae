// Catalog values read back from archive files: a value Ice cannot read is a
// refusal, whatever Ice throws for it.
#include <localmaster/catalog/CatalogFiles.h>

#include <QtIce/QIceObject.h>

#include <Ice/Ice.h>

#include <QtTest>

class tst_LmCatalogFiles : public QObject
{
    Q_OBJECT

    Ice::CommunicatorPtr _communicator;

private Q_SLOTS:
    void initTestCase()
    {
        _communicator = Ice::initialize();
        QtIce::setCommunicator(_communicator);
    }

    void cleanupTestCase()
    {
        QtIce::setCommunicator(Ice::CommunicatorPtr());
        _communicator->destroy();
    }

    void decodesEntries_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("decoded");
        Vsr::TopologyEntryPtr topology = new Vsr::TopologyEntry;
        topology->name = QStringLiteral("Web lab");
        QTest::newRow("a topology entry") << QIceObject::marshalSignalArgument(topology) << true;
        QTest::newRow("empty") << QByteArray() << false;
        // A topology entry whose second slice, of an unknown type, announces
        // a negative size: Ice throws std::length_error skipping it.
        QTest::newRow("slice with a negative size")
            << QByteArray::fromHex("580000000101015d000400000000000000005d00040000000000000301143a3a5673723a3a546f706f6c"
                                   "6f6779456e747279001b0000003b55002b0800003a3a4963654d583a3a3a54003a3a4963654d583a3a"
                                   "553a556e6b6e6f776e4d65000000000000000000000000000000000000000020fffa0000000000faff"
                                   "ffffffff4e334963653239556e6d61727368616c4f75744fffffff")
            << false;
    }

    void decodesEntries()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, decoded);
        Vsr::TopologyEntryPtr entry;
        QCOMPARE(LocalMaster::CatalogFiles::decode(_communicator, data, entry), decoded);
        if (decoded) {
            QVERIFY(entry);
            QCOMPARE(entry->name, QStringLiteral("Web lab"));
        }
    }
};

QTEST_GUILESS_MAIN(tst_LmCatalogFiles)
#include "tst_lmcatalogfiles.moc"
