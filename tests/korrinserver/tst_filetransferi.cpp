// The file-transfer servant over loopback: reads within the file and within
// the server's chunk bound, appends, removals by capability, the stream with
// data appended later, and the inactivity timer.
#include <korrin/server/FileTransferI.h>

#include <Ice/Ice.h>

#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Korrin;

// Calls go to the servant through an Ice proxy, while signals are watched on the servant object
// itself. init() and cleanup() give each case, and each data row, a fresh directory, communicator
// and adapter.
class tst_FileTransferI : public QObject
{
    Q_OBJECT

    Ice::CommunicatorPtr _ic;
    Ice::ObjectAdapterPtr _adapter;
    QScopedPointer<QTemporaryDir> _dir;
    // Owned by the test and deleted in cleanup(), so a case may create several servants without
    // keeping track of them.
    QList<FileTransferI*> _servants;

    QString path(const char* name) const { return _dir->filePath(QString::fromLatin1(name)); }

    // A failed check in here records the failure but returns only from this helper; the calling
    // test goes on.
    void writeBytes(const QString& file, const QByteArray& bytes, bool append = false)
    {
        QFile f(file);
        QVERIFY(f.open(append ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }

    // The marker text keeps a file that cannot be opened apart from one that is empty.
    QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    FileTransferI* servant(const QString& file, FileTransferI::Capabilities capabilities, int timeout = 0)
    {
        FileTransferI* s = new FileTransferI(file, _adapter, capabilities, timeout);
        _servants.append(s);
        return s;
    }

    // Turns the servant's proxy into text and back into a proxy of _ic. uncheckedCast() makes no
    // remote call, so the first call is the one the test makes.
    FileTransferPrx remote(FileTransferI* s) { return FileTransferPrx::uncheckedCast(_ic->stringToProxy(s->proxy()->ice_toString())); }

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("korrin.*=false"));
        // Qt needs the type registered by name to carry it through a queued signal.
        qRegisterMetaType<Korrin::ByteArray>("Korrin::ByteArray");
    }

    void init()
    {
        // reset() also deletes the directory of the case before, which therefore outlives that
        // case's cleanup().
        _dir.reset(new QTemporaryDir);
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        // Bounds a call to 10 seconds, so a servant that does not answer raises an exception
        // instead of hanging the test.
        init.properties->setProperty("Ice.Default.InvocationTimeout", "10000");
        _ic = Ice::initialize(init);
        // Port 0 lets the system choose a free port.
        _adapter = _ic->createObjectAdapterWithEndpoints("Transfer", "tcp -h 127.0.0.1 -p 0");
        _adapter->activate();
    }

    void cleanup()
    {
        // Must come before the deletion: destroy() returns only when running dispatches have
        // ended, so no call can still be using a servant.
        _ic->destroy();
        qDeleteAll(_servants);
        _servants.clear();
    }

    void readFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qlonglong>("offset");
        QTest::addColumn<qlonglong>("size");
        QTest::addColumn<int>("expectedSize");
        const QByteArray ten("0123456789");
        QTest::newRow("start") << ten << 0LL << 4LL << 4;
        // Ten bytes read from offset 8 leave 2, whatever the size asked for.
        QTest::newRow("tail shorter than asked") << ten << 8LL << 10LL << 2;
        QTest::newRow("at the end") << ten << 10LL << 4LL << 0;
        QTest::newRow("negative offset") << ten << -1LL << 4LL << 0;
        QTest::newRow("negative size") << ten << 0LL << -4LL << 0;
        QTest::newRow("empty file") << QByteArray() << 0LL << 4LL << 0;
        // The file is 5000 bytes longer than a chunk, so the cap and not the end of the file must
        // stop the read. The size asked for is 2^36; cut to 32 bits it would become 0.
        // qlonglong(1) keeps the product in 64 bits.
        QTest::newRow("huge size is capped")
            << QByteArray(FileTransferI::ChunkSize + 5000, 'x') << 0LL << qlonglong(1) * 1024 * 1024 * 1024 * 64
            << int(FileTransferI::ChunkSize);
    }

    void readFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(qlonglong, offset);
        QFETCH(qlonglong, size);
        QFETCH(int, expectedSize);
        writeBytes(path("f"), content);
        const QByteArray data = remote(servant(path("f"), {}))->readFile(offset, size);
        QCOMPARE(data.size(), expectedSize);
        // For the rows that expect nothing, mid() with length 0 gives an empty array, even for
        // offset -1.
        QCOMPARE(data, content.mid(int(offset), expectedSize));
    }

    void missingFile()
    {
        // CanStream is granted, so beginStream() is refused because of the file and not for want
        // of the capability.
        const FileTransferPrx prx = remote(servant(path("none"), FileTransferI::CanStream));
        QVERIFY(prx->readFile(0, 10).isEmpty());
        QCOMPARE(prx->getSize(), Ice::Long(0));
        QVERIFY(prx->getFileName().isEmpty());
        QVERIFY(!prx->beginStream());
    }

    void writeAndRemoveByCapability()
    {
        const FileTransferPrx readOnly = remote(servant(path("w"), {}));
        // A refused write gives -1, since 0 is the result of a permitted write of no bytes, as
        // checked below.
        QCOMPARE(readOnly->writeFile(QByteArray("ab")), Ice::Long(-1));
        QVERIFY(!readOnly->removeFile());
        QVERIFY(!QFile::exists(path("w")));

        const FileTransferPrx writer = remote(servant(path("w"), FileTransferI::CanWrite));
        QCOMPARE(writer->writeFile(QByteArray("ab")), Ice::Long(2));
        QCOMPARE(writer->writeFile(QByteArray()), Ice::Long(0));
        // A second write adds to the end: "ab" and "cd" make "abcd", 4 bytes.
        QCOMPARE(writer->writeFile(QByteArray("cd")), Ice::Long(2));
        QCOMPARE(contents(path("w")), QByteArray("abcd"));
        QCOMPARE(writer->getSize(), Ice::Long(4));
        QCOMPARE(writer->getFileName(), QStringLiteral("w"));
        // CanWrite is enough to remove the file; the last block shows that CanRemove alone is
        // enough too.
        QVERIFY(writer->removeFile());
        QVERIFY(!QFile::exists(path("w")));

        writeBytes(path("r"), "x");
        QVERIFY(remote(servant(path("r"), FileTransferI::CanRemove))->removeFile());
        QVERIFY(!QFile::exists(path("r")));
    }

    void streamCarriesAppendedData()
    {
        // Exactly one chunk long: the first read takes all of it and the next finds the end, which
        // is reported as a block of size 0.
        writeBytes(path("s"), QByteArray(FileTransferI::ChunkSize, 'a'));
        FileTransferI* s = servant(path("s"), FileTransferI::CanStream);
        QStringList events;
        // With this as the context object the lambdas run in the test's thread, while the QTRY
        // macros turn the event loop.
        connect(s, &FileTransferI::availableData, this,
                [&events](const Korrin::ByteArray& data) { events << QString::number(data.size()); });
        connect(s, &FileTransferI::streamFinished, this, [&events] { events << QStringLiteral("finished"); });
        connect(s, &FileTransferI::transferIsFinished, this,
                [&events](bool ok) { events << QStringLiteral("done %1").arg(ok); });

        // The file exists here, so the refusal comes from the missing CanStream.
        QVERIFY(!remote(servant(path("s"), {}))->beginStream());
        QVERIFY(remote(s)->beginStream());
        QTRY_COMPARE_WITH_TIMEOUT(events, QStringList({ QString::number(FileTransferI::ChunkSize), "0" }), 10000);
        writeBytes(path("s"), "xyz", true);
        // mid(2) skips the two events already checked; the three appended bytes arrive as one
        // block, followed by a new end mark.
        QTRY_COMPARE_WITH_TIMEOUT(events.mid(2), QStringList({ "3", "0" }), 10000);
        s->finishTransfer(true);
        // Checked without waiting: both signals must have been delivered when finishTransfer()
        // returns, the end of the stream first.
        QCOMPARE(events.mid(4), QStringList({ "finished", "done 1" }));
    }

    void finishWithoutStream()
    {
        FileTransferI* s = servant(path("n"), {});
        QSignalSpy finished(s, &FileTransferI::streamFinished);
        QSignalSpy done(s, &FileTransferI::transferIsFinished);
        // No stream was begun, so just the overall result is signalled.
        s->finishTransfer(false);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.first().first().toBool(), false);
    }

    void idleTransferTimesOut()
    {
        FileTransferI* s = servant(path("t"), {}, 50);
        QSignalSpy done(s, &FileTransferI::transferIsFinished);
        // Nobody calls the servant, so its timeout of 50 runs out; the 10 seconds are only an
        // upper bound for the wait.
        QVERIFY(done.wait(10000));
        QCOMPARE(done.first().first().toBool(), false);
    }
};

QTEST_GUILESS_MAIN(tst_FileTransferI)
#include "tst_filetransferi.moc"
