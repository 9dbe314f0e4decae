// The file-transfer client against a transfer servant of our own on
// loopback: chunked downloads and uploads, removal, streams, and what is
// left on disk when a download fails or is stopped.
#include <korrin/FileTransferClient.h>
#include <korrin/qiceobj_filetransfer.h>

#include <Ice/Ice.h>

#include <QtTest>

#include <functional>
#include <mutex>

namespace
{

// The server side of each test. Ice calls it on its own threads while the test thread reads the
// results, so the mutex guards what is recorded. The switches above the mutex are not guarded and
// have to be set before the client makes its first call.
class FileTransferI : public _Korrin_FileTransfer
{
public:
    QByteArray content;
    QString name = QStringLiteral("report.pcap");
    // Zero announces an empty file whatever content holds, and a value above the content's size
    // makes readFile produce filler.
    Ice::Long announcedSize = -1;   // -1: the content's size
    int maxReply = 0;               // 0: as much as asked for
    // Reads are numbered from 1, so 2 means that the first read delivers and the second is empty.
    // Any value below 1 switches this off.
    int emptyFromRead = -1;         // read number from which nothing comes
    int throwFromRead = -1;         // read number from which the object is gone
    int readDelay = 0;              // milliseconds
    // Only the sign matters: an accepted write answers with the number of bytes it received.
    Ice::Long writeResult = 0;      // < 0: refuse every write
    bool removeResult = true;
    bool streamResult = true;
    // Runs on the server's thread, without the mutex held and before the reply is made.
    std::function<void(int)> onRead; // called with the read's number

    // Mutable so that the const accessors can lock it.
    mutable std::mutex mutex;
    QList<qlonglong> readOffsets;
    QList<qlonglong> readSizes;
    QList<bool> finishes;
    QByteArray written;
    int writes = 0;
    QStringList calls;

    Korrin::ByteArray readFile(Ice::Long offset, Ice::Long size, const Ice::Current&) override
    {
        // Taken under the lock together with the append, so that each read keeps its own number
        // even if others follow while it waits below.
        int number;
        {
            std::lock_guard<std::mutex> lock(mutex);
            readOffsets.append(offset);
            readSizes.append(size);
            number = readOffsets.size();
        }
        // The lock is already released here. The callback may use the locking accessors, and the
        // test thread can poll readCount() during a delay.
        if(onRead)
        {
            onRead(number);
        }
        if(readDelay)
        {
            QThread::msleep(readDelay);
        }
        // Tested before the empty reply, so the exception wins if both switches cover the same
        // read.
        if(throwFromRead > 0 && number >= throwFromRead)
        {
            // Ice passes this exception to the caller as it is, so the client sees the same error
            // as for an object that is no longer registered.
            throw Ice::ObjectNotExistException(__FILE__, __LINE__);
        }
        if(emptyFromRead > 0 && number >= emptyFromRead)
        {
            return Korrin::ByteArray();
        }
        const Ice::Long length = maxReply > 0 ? std::min<Ice::Long>(size, maxReply) : size;
        // Cannot hold for the default of -1. The offset is ignored here, so the filler never runs
        // out and the transfer ends only through one of the other switches.
        if(announcedSize > content.size())
        {
            return QByteArray(int(length), 'z'); // a file of any size
        }
        // mid() cuts at the end of the content: with 3000000 bytes, offset 2096000 and length
        // 1048000, the reply has 904000 bytes. An offset at the end gives an empty reply.
        return content.mid(int(offset), int(length));
    }
    Ice::Long writeFile(const Korrin::ByteArray& data, const Ice::Current&) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++writes;
        calls.append(QStringLiteral("writeFile"));
        // A refused write is still counted and listed in calls, but its bytes are not added to
        // written.
        if(writeResult < 0)
        {
            return writeResult;
        }
        written.append(data);
        return data.size();
    }
    bool removeFile(const Ice::Current&) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        calls.append(QStringLiteral("removeFile"));
        return removeResult;
    }
    void finishTransfer(bool success, const Ice::Current&) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Kept as a list rather than a flag, so that a second finishTransfer call shows up as an
        // extra entry.
        finishes.append(success);
    }
    Ice::Long getSize(const Ice::Current&) override { return announcedSize >= 0 ? announcedSize : content.size(); }
    QString getFileName(const Ice::Current&) override { return name; }
    bool beginStream(const Ice::Current&) override { return streamResult; }

    // Returns a copy made under the lock, so a test can poll it while the server's threads are
    // still recording.
    QList<bool> finished() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return finishes;
    }
    int readCount() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return readOffsets.size();
    }
};

// Lives in the test's thread: every signal arrives here queued, in order.
class Recorder : public QObject
{
    Q_OBJECT
public:
    // Passing this as the context object ties the connections to the recorder's thread and
    // lifetime. The client is used only here and is not kept, so a recorder can outlive it, as the
    // test of the stopped download needs.
    explicit Recorder(Korrin::FileTransferClient* client)
    {
        connect(client, &Korrin::FileTransferClient::percentTransfer, this, [this](int p) { percents.append(p); });
        connect(client, &Korrin::FileTransferClient::transferIsFinished, this, [this]() { ++finished; });
        connect(client, &Korrin::FileTransferClient::transferFailed, this,
                [this](const QString& reason) { failures.append(reason); });
        connect(client, &Korrin::FileTransferClient::fileSize, this, [this](Ice::Long s) { sizes.append(s); });
        connect(client, &Korrin::FileTransferClient::fileName, this, [this](const QString& n) { names.append(n); });
        connect(client, &Korrin::FileTransferClient::availableStreamData, this,
                [this](const QByteArray& d) { data.append(d); });
    }
    // True after either kind of ending. Tests wait on this and then check which one came, so a
    // wrong ending fails at once instead of running into the timeout.
    bool ended() const { return finished + failures.size() > 0; }

    QList<int> percents;
    int finished = 0;
    QStringList failures;
    QList<qlonglong> sizes;
    QStringList names;
    QList<QByteArray> data;
};

// Content in which misplaced chunks show. The i * 7 part alone repeats every 256 bytes, and i /
// 1000 shifts it as the position grows: bytes 0 and 256 are both 0, but byte 1024 is (7168 + 1) &
// 0xff = 1.
QByteArray pattern(int size)
{
    // The loop below writes every byte, so none stays uninitialised.
    QByteArray bytes(size, Qt::Uninitialized);
    for(int i = 0; i < size; ++i)
    {
        bytes[i] = char((i * 7 + i / 1000) & 0xff);
    }
    return bytes;
}

// A file that cannot be opened yields a marker text instead of an empty array, so it cannot pass
// for a file that is rightly empty.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Each test, and each of its data rows, gets a new server, client communicator, servant and
// directory from init(), so switches set on the servant never carry over.
class tst_FileTransferClient : public QObject
{
    Q_OBJECT

    Ice::CommunicatorPtr _server;
    // Separate from the server's communicator so that calls really go over TCP. Within a single
    // communicator Ice may dispatch them directly to the servant.
    Ice::CommunicatorPtr _client;
    // Has neither name nor endpoints, so it listens on no port.
    Ice::ObjectAdapterPtr _adapter;
    // Kept as a raw pointer for setting switches and reading records. It is freed in cleanup().
    FileTransferI* _servant = nullptr;
    Korrin::FileTransferPrx _transfer;
    QScopedPointer<QTemporaryDir> _dir;

    QString path(const QString& name) const { return _dir->filePath(name); }

    // What the directory holds besides the expected entries.
    QStringList entries() const { return QDir(_dir->path()).entryList(QDir::Files | QDir::Hidden); }

private Q_SLOTS:
    void init()
    {
        _server = Ice::initialize();
        // Port 0 lets the system choose a free port, so parallel runs do not collide. The proxy
        // returned by add() carries the port actually chosen.
        Ice::ObjectAdapterPtr adapter = _server->createObjectAdapterWithEndpoints("Files", "tcp -h 127.0.0.1 -p 0");
        _servant = new FileTransferI;
        const Ice::ObjectPrx prx = adapter->add(_servant, Ice::stringToIdentity("transfer"));
        adapter->activate();

        Ice::InitializationData data;
        data.properties = Ice::createProperties();
        // In milliseconds. A call that gets no answer ends in an exception instead of blocking the
        // test for good.
        data.properties->setProperty("Ice.Default.InvocationTimeout", "10000");
        _client = Ice::initialize(data);
        _adapter = _client->createObjectAdapter("");
        _adapter->activate();
        // A proxy belongs to the communicator that made it. Going through its string form creates
        // one owned by the client's communicator, and uncheckedCast makes no remote call.
        _transfer = Korrin::FileTransferPrx::uncheckedCast(_client->stringToProxy(_server->proxyToString(prx)));
        _dir.reset(new QTemporaryDir);
    }

    void cleanup()
    {
        _client->destroy();
        _server->destroy();
        // Only after the server's communicator is destroyed, which waits for running calls, so
        // that no Ice thread is still inside the servant.
        delete _servant;
        _dir.reset();
    }

    void chunkSizeIsCapped_data()
    {
        QTest::addColumn<qlonglong>("requested");
        QTest::addColumn<qlonglong>("used");
        QTest::newRow("above the cap") << 2000000LL << 1048000LL;
        QTest::newRow("the cap") << 1048000LL << 1048000LL;
        QTest::newRow("small") << 4096LL << 4096LL;
        // Zero and negative sizes fall back to the cap. A request for zero bytes would never move
        // the offset forward.
        QTest::newRow("zero") << 0LL << 1048000LL;
        QTest::newRow("negative") << -5LL << 1048000LL;
    }

    void chunkSizeIsCapped()
    {
        QFETCH(qlonglong, requested);
        QFETCH(qlonglong, used);
        QCOMPARE(qlonglong(Korrin::FileTransferClient::effectiveChunkSize(requested)), used);
    }

    void download_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<qlonglong>("offset");
        QTest::addColumn<qlonglong>("chunk");
        QTest::addColumn<int>("maxReply");
        QTest::addColumn<QList<qlonglong>>("offsets");
        QTest::addColumn<QList<int>>("percents");
        // Percentages are cut, not rounded: 1048000 of 3000000 is 34.9 and reported as 34, 2096000
        // is 69.8 and reported as 69. The leading 0 comes before any data.
        QTest::newRow("full chunks") << 3000000 << 0LL << 1048000LL << 0
                                     << QList<qlonglong>{0, 1048000, 2096000} << QList<int>{0, 34, 69, 100};
        QTest::newRow("chunk above the cap") << 3000000 << 0LL << 2000000LL << 0
                                             << QList<qlonglong>{0, 1048000, 2096000} << QList<int>{0, 34, 69, 100};
        // The server answers less than asked: the next request continues
        // where the reply ended.
        QTest::newRow("short replies") << 3000000 << 0LL << 1048000LL << 700000
                                       << QList<qlonglong>{0, 700000, 1400000, 2100000, 2800000}
                                       << QList<int>{0, 23, 46, 70, 93, 100};
        // Progress counts the skipped part as done: it starts at 1000000 of 3000000, which is 33,
        // and reaches 68 at 2048000.
        QTest::newRow("from an offset") << 3000000 << 1000000LL << 1048000LL << 0
                                        << QList<qlonglong>{1000000, 2048000} << QList<int>{33, 68, 100};
        // Nothing is left to read, so no request is made. The download still succeeds and leaves
        // an empty target file.
        QTest::newRow("offset at the end") << 1000 << 1000LL << 1048000LL << 0 << QList<qlonglong>{}
                                           << QList<int>{100};
        QTest::newRow("small chunks") << 10000 << 0LL << 4096LL << 0 << QList<qlonglong>{0, 4096, 8192}
                                      << QList<int>{0, 40, 81, 100};
    }

    void download()
    {
        QFETCH(int, size);
        QFETCH(qlonglong, offset);
        QFETCH(qlonglong, chunk);
        QFETCH(int, maxReply);
        QFETCH(QList<qlonglong>, offsets);
        QFETCH(QList<int>, percents);
        _servant->content = pattern(size);
        _servant->maxReply = maxReply;
        const QString target = path(QStringLiteral("capture.pcap"));

        Korrin::FileTransferClient client(_transfer, _adapter);
        // Connected before the download starts, so that no signal is missed.
        Recorder recorder(&client);
        client.download(target, offset, chunk);
        QTRY_VERIFY_WITH_TIMEOUT(recorder.ended(), 20000);
        // Gives a second ending or a late percentage time to arrive before the counts are
        // compared.
        QTest::qWait(50);

        QCOMPARE(recorder.failures, QStringList());
        QCOMPARE(recorder.finished, 1);
        QCOMPARE(recorder.percents, percents);
        QCOMPARE(recorder.sizes, QList<qlonglong>{size});
        QCOMPARE(recorder.names, QStringList{QStringLiteral("report.pcap")});
        QCOMPARE(_servant->readOffsets, offsets);
        // The last request also asks for a whole chunk: in the first row the third read asks for
        // 1048000 bytes although 904000 remain.
        for(qlonglong s : _servant->readSizes)
        {
            QCOMPARE(s, qlonglong(Korrin::FileTransferClient::effectiveChunkSize(chunk)));
        }
        // The target starts with the byte at the offset, not with a gap: from offset 1000000 it
        // holds the last 2000000 bytes.
        QVERIFY(readAll(target) == _servant->content.mid(int(offset)));
        // Hidden files are listed too, so a temporary file left behind would fail this.
        QCOMPARE(entries(), QStringList{QStringLiteral("capture.pcap")});
        // Polled because the finishTransfer call may reach the servant later than the client's
        // signals reach the recorder.
        QTRY_COMPARE_WITH_TIMEOUT(_servant->finished(), QList<bool>{true}, 5000);
    }

    void failedDownloadLeavesTheTargetAlone_data()
    {
        QTest::addColumn<qlonglong>("announced");
        QTest::addColumn<int>("emptyFromRead");
        QTest::addColumn<int>("throwFromRead");
        QTest::addColumn<QString>("reason");
        // The servant does hold 3000000 bytes here. The announced size of zero alone decides that
        // the file is empty.
        QTest::newRow("empty server file") << 0LL << -1 << -1 << QStringLiteral("File report.pcap is empty");
        QTest::newRow("server file shorter than announced")
            << -1LL << 2 << -1 << QStringLiteral("File report.pcap could not be downloaded");
        // Two reads succeed first, so 2096000 bytes have arrived when the third one throws.
        QTest::newRow("transfer object gone") << -1LL << -1 << 3
                                              << QStringLiteral("File report.pcap could not be downloaded");
    }

    void failedDownloadLeavesTheTargetAlone()
    {
        QFETCH(qlonglong, announced);
        QFETCH(int, emptyFromRead);
        QFETCH(int, throwFromRead);
        QFETCH(QString, reason);
        _servant->content = pattern(3000000);
        _servant->announcedSize = announced;
        _servant->emptyFromRead = emptyFromRead;
        _servant->throwFromRead = throwFromRead;
        const QString target = path(QStringLiteral("capture.pcap"));
        {
            // An earlier file under the target's name. The block closes it, and so writes it out,
            // before the download begins.
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the previous capture");
        }

        Korrin::FileTransferClient client(_transfer, _adapter);
        Recorder recorder(&client);
        client.download(target, 0, 1048000);
        QTRY_VERIFY_WITH_TIMEOUT(recorder.ended(), 20000);
        QTest::qWait(50);

        QCOMPARE(recorder.failures, QStringList{reason});
        QCOMPARE(recorder.finished, 0);
        // Lower percentages may have been reported before the failure, but 100 would tell a
        // listener that the file is complete.
        QVERIFY(!recorder.percents.contains(100));
        // The received data must not touch the target before the transfer has succeeded.
        QCOMPARE(readAll(target), QByteArray("the previous capture"));
        QCOMPARE(entries(), QStringList{QStringLiteral("capture.pcap")});
        QTRY_COMPARE_WITH_TIMEOUT(_servant->finished(), QList<bool>{false}, 5000);
    }

    void unwritableTargetFails()
    {
        _servant->content = pattern(100);
        // The directory "missing" is never created, so no file can be opened inside it.
        const QString target = path(QStringLiteral("missing/capture.pcap"));
        Korrin::FileTransferClient client(_transfer, _adapter);
        Recorder recorder(&client);
        client.download(target, 0, 1048000);
        QTRY_VERIFY_WITH_TIMEOUT(recorder.ended(), 10000);
        QCOMPARE(recorder.failures, QStringList{QStringLiteral("File %1 cannot be opened").arg(target)});
        // The failure has to come before any data is requested from the server.
        QCOMPARE(_servant->readCount(), 0);
    }

    void vanishedTransferObjectEndsWithASignal_data()
    {
        QTest::addColumn<bool>("download");
        QTest::newRow("download") << true;
        QTest::newRow("removal") << false;
    }

    void vanishedTransferObjectEndsWithASignal()
    {
        QFETCH(bool, download);
        // Same server and endpoints, but an identity under which the adapter has no servant, so
        // calls fail with ObjectNotExistException while the connection itself works.
        const Korrin::FileTransferPrx gone =
            Korrin::FileTransferPrx::uncheckedCast(_transfer->ice_identity(Ice::stringToIdentity("gone")));
        const QString target = path(QStringLiteral("capture.pcap"));
        Korrin::FileTransferClient client(gone, _adapter);
        Recorder recorder(&client);
        if(download)
        {
            client.download(target, 0, 1048000);
        }
        else
        {
            client.remove();
        }
        QTRY_VERIFY_WITH_TIMEOUT(recorder.ended(), 10000);
        QCOMPARE(recorder.finished, 0);
        // Exactly one failure is required, its wording is left open.
        QCOMPARE(recorder.failures.size(), 1);
        QVERIFY(entries().isEmpty());
    }

    void stoppedDownloadEndsWithASignalAndNoFile()
    {
        _servant->content = pattern(3000000);
        // With chunks of 100000 bytes the 3000000 bytes need 30 reads, at least three seconds in
        // all, so the client is destroyed well before the end.
        _servant->readDelay = 100;
        const QString target = path(QStringLiteral("capture.pcap"));
        QScopedPointer<Korrin::FileTransferClient> client(new Korrin::FileTransferClient(_transfer, _adapter));
        Recorder recorder(client.data());
        client->download(target, 0, 100000);
        QTRY_VERIFY_WITH_TIMEOUT(_servant->readCount() >= 2, 10000);
        // Destroying the client is what stops the download. The recorder lives on and must still
        // receive the failure.
        client.reset();
        // Taken once the destructor has returned. The comparison below, three read delays later,
        // shows that no further read was started.
        const int reads = _servant->readCount();

        QTRY_VERIFY_WITH_TIMEOUT(recorder.ended(), 5000);
        QCOMPARE(recorder.failures, QStringList{QStringLiteral("Download of file report.pcap was stopped")});
        QCOMPARE(recorder.finished, 0);
        // Not polled: by the time the failure is seen, the servant must already have been told.
        QCOMPARE(_servant->finished(), QList<bool>{false});
        QTest::qWait(300);
        QCOMPARE(_servant->readCount(), reads);
        QVERIFY(entries().isEmpty());
    }

    void memoryIsBoundedWhateverTheAnnouncedSize()
    {
        // A terabyte announced: a tenth of it would never fit in memory.
        _servant->announcedSize = Q_INT64_C(1000000000000);
        // Ends the endless file: ten reads deliver and the eleventh fails.
        _servant->throwFromRead = 11;
        // Stays -1 if the tenth read never comes, which then fails the size check below.
        qint64 onDiskAtTenthRead = -1;
        // When read 10 arrives, nine replies have been given, 9 x 1048000 = 9432000 bytes. What
        // has reached the disk by then is measured on the server's thread.
        _servant->onRead = [this, &onDiskAtTenthRead](int number) {
            if(number == 10)
            {
                // The download's temporary file may have no name: find it
                // among the open descriptors of this process.
                qint64 total = 0;
                const QDir fds(QStringLiteral("/proc/self/fd"));
                // QDir::System is needed to list broken links, and the link of a deleted but still
                // open file counts as one.
                for(const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                {
                    const QFileInfo link(fds.filePath(fd));
                    // For a deleted file the target is its former path with a suffix, so only the
                    // beginning is compared.
                    if(link.symLinkTarget().startsWith(_dir->path()))
                    {
                        total += link.size();
                    }
                }
                onDiskAtTenthRead = total;
            }
        };
        Korrin::FileTransferClient client(_transfer, _adapter);
        Recorder recorder(&client);
        client.download(path(QStringLiteral("huge.bin")), 0, 1048000);
        QTRY_VERIFY_WITH_TIMEOUT(recorder.ended(), 20000);
        // At least the buffer limit must have been written out by then, so the client is not
        // holding all of the data in memory.
        QVERIFY2(onDiskAtTenthRead >= Korrin::FileTransferClient::MaxBufferedBytes,
                 qPrintable(QString::number(onDiskAtTenthRead)));
        QCOMPARE(recorder.failures.size(), 1);
        QVERIFY(entries().isEmpty());
    }

    void upload_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("percents");
        QTest::addColumn<int>("writes");
        // 1048000 of 2500000 is 41.9 and 2096000 is 83.8, both cut. The third write carries the
        // last 404000 bytes. Unlike a download, no leading 0 is expected.
        QTest::newRow("2.5 MB") << 2500000 << QList<int>{41, 83, 100} << 3;
        // Nothing to write, so neither a write nor a percentage is expected, but the upload still
        // finishes successfully.
        QTest::newRow("empty file") << 0 << QList<int>{} << 0;
    }

    void upload()
    {
        QFETCH(int, size);
        QFETCH(QList<int>, percents);
        QFETCH(int, writes);
        const QString source = path(QStringLiteral("image.iso"));
        const QByteArray content = pattern(size);
        {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        Korrin::FileTransferClient client(_transfer, _adapter);
        Recorder recorder(&client);
        client.upload(source, 1048000);
        QTRY_VERIFY_WITH_TIMEOUT(recorder.ended(), 20000);
        QTest::qWait(50);

        QCOMPARE(recorder.failures, QStringList());
        QCOMPARE(recorder.finished, 1);
        QCOMPARE(recorder.percents, percents);
        QCOMPARE(client.transferSize(), Ice::Long(size));
        // Held while the fields are read directly. Calling finished() here would lock the same
        // non-recursive mutex again and hang.
        std::lock_guard<std::mutex> lock(_servant->mutex);
        QCOMPARE(_servant->writes, writes);
        QVERIFY(_servant->written == content);
        // An existing server file is removed before the first write, also for an empty upload.
        // value(0) gives an empty string if there were no calls, where at(0) would assert.
        QCOMPARE(_servant->calls.value(0), QStringLiteral("removeFile"));
        QCOMPARE(_servant->finishes, QList<bool>{true});
    }

    void uploadFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refuseWrites");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty path") << QString() << false << QStringLiteral("Cannot upload file with empty path");
        QTest::newRow("missing file") << QStringLiteral("absent.iso") << false
                                      << QStringLiteral("File %1 cannot be opened");
        QTest::newRow("write refused") << QStringLiteral("image.iso") << true
                                       << QStringLiteral("File %1 could not be uploaded");
    }

    void uploadFailures()
    {
        QFETCH(QString, name);
        QFETCH(bool, refuseWrites);
        QFETCH(QString, reason);
        {
            // Created for every row, so a refused write is the only thing wrong in the row that
            // names it. No row creates absent.iso.
            QFile file(path(QStringLiteral("image.iso")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pattern(5000));
        }
        _servant->writeResult = refuseWrites ? -1 : 0;
        // path() would turn an empty name into a path inside the temporary directory, so the empty
        // case is passed on as it is.
        const QString source = name.isEmpty() ? QString() : path(name);
        Korrin::FileTransferClient client(_transfer, _adapter);
        Recorder recorder(&client);
        client.upload(source, 1048000);
        QTRY_VERIFY_WITH_TIMEOUT(recorder.ended(), 10000);
        // Only the reasons with a placeholder get the path. arg() on a text without one prints a
        // warning.
        QCOMPARE(recorder.failures, QStringList{reason.contains(QLatin1String("%1")) ? reason.arg(source) : reason});
        QCOMPARE(recorder.finished, 0);
        // The server is told of the failure even if the upload ended before any data was sent.
        QTRY_COMPARE_WITH_TIMEOUT(_servant->finished(), QList<bool>{false}, 5000);
    }

    void removal_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }

    void removal()
    {
        QFETCH(bool, accepted);
        _servant->removeResult = accepted;
        Korrin::FileTransferClient client(_transfer, _adapter);
        Recorder recorder(&client);
        client.remove();
        QTRY_VERIFY_WITH_TIMEOUT(recorder.ended(), 10000);
        QTest::qWait(50);
        if(accepted)
        {
            QCOMPARE(recorder.finished, 1);
            QCOMPARE(recorder.failures, QStringList());
            QCOMPARE(_servant->finished(), QList<bool>{true});
        }
        else
        {
            QCOMPARE(recorder.finished, 0);
            QCOMPARE(recorder.failures, QStringList{QStringLiteral("File report.pcap cannot be removed")});
            // A refused removal does not call finishTransfer at all, unlike a failed upload, which
            // reports false.
            QCOMPARE(_servant->finished(), QList<bool>());
        }
    }

    void stream_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }

    void stream()
    {
        QFETCH(bool, accepted);
        _servant->streamResult = accepted;
        Korrin::FileTransferClient client(_transfer, _adapter);
        Recorder recorder(&client);
        // The servant's answer comes back as the return value, not through a signal.
        QCOMPARE(client.startStream(), accepted);

        // Both signals are emitted in the refused row too. That row expects the same single ending
        // and 100 percent, but none of the data.
        Q_EMIT _servant->availableData(QByteArray("abc"));
        Q_EMIT _servant->streamFinished();
        QTRY_COMPARE_WITH_TIMEOUT(recorder.finished, 1, 5000);
        QCOMPARE(recorder.percents, QList<int>{100});
        QCOMPARE(recorder.data, accepted ? QList<QByteArray>{"abc"} : QList<QByteArray>{});
    }
};

QTEST_GUILESS_MAIN(tst_FileTransferClient)
#include "tst_filetransferclient.moc"
