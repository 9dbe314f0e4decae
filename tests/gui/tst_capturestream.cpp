// The handlers that feed a capture stream into the viewer process: data
// reaches the viewer, the stream is stopped when the viewer exits, and the
// transfer client is deleted once and never called after its destruction.

#include "CaptureStreamHandlers.h"

#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>

namespace {

// Kept outside the client so that the counts can still be read after the client has been deleted;
// it must therefore outlive the client.
struct Calls
{
    int stopStream = 0;
    int destroyed = 0;
    // stopStream() throws, as a stop whose remote call fails may.
    bool stopFails = false;
};

class FakeTransferClient : public QObject
{
    Q_OBJECT

public:
    explicit FakeTransferClient(Calls *calls) : m_calls(calls) {}
    ~FakeTransferClient() override { ++m_calls->destroyed; }
    void stopStream()
    {
        // Counted before the throw, so a stop that fails still shows up as one call.
        ++m_calls->stopStream;
        if (m_calls->stopFails)
            throw std::runtime_error("connection lost");
    }

signals:
    void availableStreamData(QByteArray data);
    void transferFinished(QString remoteFileName, QString localFileName);

private:
    Calls *m_calls;
};

// The viewer stand-in: cat echoes what reaches its standard input.
QProcess *startViewer()
{
    // Created without a parent: either the lifetime handlers under test delete it, or the test
    // does.
    auto *viewer = new QProcess;
    viewer->start(QStringLiteral("cat"), QStringList(), QIODevice::ReadWrite);
    return viewer;
}

void processDeferredDeletes()
{
    // processEvents() does not carry out deleteLater() requests, so they are sent explicitly; the
    // null receiver means those of all objects. Remaining events are handled afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

class TestCaptureStream : public QObject
{
    Q_OBJECT

private slots:
    void chunksReachTheViewerInOrder();
    void viewerClosedWhileStreaming();
    void serverEndsFirst();
    void streamEndsAndViewerExitsBeforeDeletion();
    void entityGoneFirst();
    void streamStartFailed();
    void viewerThatDoesNotReadIsCutOff();
    void failingStopIsCaught();
};

void TestCaptureStream::chunksReachTheViewerInOrder()
{
    Calls calls;
    auto *client = new FakeTransferClient(&calls);
    QProcess *viewer = startViewer();
    QVERIFY(viewer->waitForStarted());
    Cpn::connectCaptureStreamWriter(client, viewer);
    emit client->availableStreamData(QByteArray("pcap-header|"));
    // An empty chunk in the middle must add nothing and must not end the stream.
    emit client->availableStreamData(QByteArray());
    emit client->availableStreamData(QByteArray("packet-1|packet-2"));
    QByteArray received;
    // The output may arrive in pieces, so each try appends what is there until all 29 bytes have
    // come: 12 of the first chunk and 17 of the last. Evaluating the expression again is harmless,
    // because a drained channel adds nothing.
    QTRY_VERIFY((received += viewer->readAllStandardOutput()).size() >= 29);
    QCOMPARE(received, QByteArray("pcap-header|packet-1|packet-2"));
    // Only the writer is connected in this test, so both objects are left for the test to delete.
    delete client;
    viewer->closeWriteChannel();
    QVERIFY(viewer->waitForFinished());
    delete viewer;
}

void TestCaptureStream::viewerClosedWhileStreaming()
{
    Calls calls;
    QObject entity;
    // These pointers turn null on destruction, which is how the test sees that the handlers have
    // deleted both objects.
    QPointer<FakeTransferClient> client = new FakeTransferClient(&calls);
    QPointer<QProcess> viewer = startViewer();
    QVERIFY(viewer->waitForStarted());
    Cpn::connectCaptureStreamWriter(client.data(), viewer.data());
    Cpn::connectCaptureStreamLifetime(client.data(), viewer.data(), &entity);
    emit client->availableStreamData(QByteArray("data"));

    // cat exits when its input ends, so closing the channel acts as the viewer's exit.
    viewer->closeWriteChannel();  // the user closes the viewer
    QTRY_VERIFY(calls.stopStream == 1);
    QTRY_VERIFY(client.isNull() && viewer.isNull());
    // Checked again once both objects are gone: the wait above passes at the first call and would
    // miss a second one.
    QCOMPARE(calls.stopStream, 1);
    QCOMPARE(calls.destroyed, 1);
}

void TestCaptureStream::serverEndsFirst()
{
    Calls calls;
    QObject entity;
    QPointer<FakeTransferClient> client = new FakeTransferClient(&calls);
    QPointer<QProcess> viewer = startViewer();
    QVERIFY(viewer->waitForStarted());
    Cpn::connectCaptureStreamWriter(client.data(), viewer.data());
    Cpn::connectCaptureStreamLifetime(client.data(), viewer.data(), &entity);
    emit client->availableStreamData(QByteArray("last words"));
    emit client->transferFinished(QStringLiteral("remote.pcap"), QString());
    processDeferredDeletes();
    // The end of the transfer removes the client alone; the viewer has to keep running, with its
    // data still to be read.
    QVERIFY(client.isNull());
    QVERIFY(viewer && viewer->state() == QProcess::Running);
    QByteArray received;
    QTRY_COMPARE(received += viewer->readAllStandardOutput(), QByteArray("last words"));

    // Closing the viewer later deletes it and makes no call on the gone client.
    viewer->closeWriteChannel();
    QTRY_VERIFY(viewer.isNull());
    // The stream had already ended by itself and its client was gone, so there was nothing left to
    // stop.
    QCOMPARE(calls.stopStream, 0);
    QCOMPARE(calls.destroyed, 1);
}

void TestCaptureStream::streamEndsAndViewerExitsBeforeDeletion()
{
    Calls calls;
    QObject entity;
    QPointer<FakeTransferClient> client = new FakeTransferClient(&calls);
    QPointer<QProcess> viewer = startViewer();
    QVERIFY(viewer->waitForStarted());
    Cpn::connectCaptureStreamLifetime(client.data(), viewer.data(), &entity);
    emit client->transferFinished(QStringLiteral("remote.pcap"), QString());
    viewer->closeWriteChannel();
    // waitForFinished() emits the signal without returning to the event loop, so the viewer's exit
    // is handled while the client is still awaiting its deletion.
    QVERIFY(viewer->waitForFinished());  // finished is emitted here, before any deferred deletion
    QVERIFY(client);
    // Unlike in serverEndsFirst(), the client still exists when the viewer exits, so one stop is
    // expected. The later count of one destruction shows that two requests to delete it do no
    // harm.
    QCOMPARE(calls.stopStream, 1);
    processDeferredDeletes();
    QVERIFY(client.isNull());
    QVERIFY(viewer.isNull());
    QCOMPARE(calls.destroyed, 1);
}

void TestCaptureStream::entityGoneFirst()
{
    Calls calls;
    auto *entity = new QObject;
    QPointer<FakeTransferClient> client = new FakeTransferClient(&calls);
    QPointer<QProcess> viewer = startViewer();
    QVERIFY(viewer->waitForStarted());
    Cpn::connectCaptureStreamLifetime(client.data(), viewer.data(), entity);
    // From here on the client handlers must be inactive: neither the end of the transfer nor the
    // viewer's exit may stop or delete the client. The viewer is still deleted when it exits.
    delete entity;
    emit client->transferFinished(QString(), QString());
    viewer->closeWriteChannel();
    QTRY_VERIFY(viewer.isNull());
    QCOMPARE(calls.stopStream, 0);
    QVERIFY(client);
    // With the entity gone nobody else deletes the client, so the test does.
    delete client.data();
}

void TestCaptureStream::streamStartFailed()
{
    // Only the writer is connected; the dialog drops both objects.
    Calls calls;
    QPointer<FakeTransferClient> client = new FakeTransferClient(&calls);
    QPointer<QProcess> viewer = startViewer();
    QVERIFY(viewer->waitForStarted());
    Cpn::connectCaptureStreamWriter(client.data(), viewer.data());
    viewer->kill();
    QVERIFY(viewer->waitForFinished());
    client->deleteLater();
    viewer->deleteLater();
    processDeferredDeletes();
    QVERIFY(client.isNull() && viewer.isNull());
    // The writer on its own does not stop the stream when the viewer exits; that belongs to the
    // lifetime handlers, which are not connected here.
    QCOMPARE(calls.stopStream, 0);
}

// A viewer that reads nothing: the writer holds at most the backlog bound,
// then closes the viewer's input and stops the stream, once.
void TestCaptureStream::viewerThatDoesNotReadIsCutOff()
{
    Calls calls;
    QPointer<FakeTransferClient> client = new FakeTransferClient(&calls);
    auto *viewer = new QProcess;
    // sleep never reads its standard input, so written data piles up in the process object once
    // the pipe is full.
    viewer->start(QStringLiteral("sleep"), {QStringLiteral("60")}, QIODevice::ReadWrite);
    QVERIFY(viewer->waitForStarted());
    Cpn::connectCaptureStreamWriter(client.data(), viewer);
    const QByteArray chunk(1024 * 1024, 'p');
    // Has to be announced before the loop emits the warning; the test also fails if the warning
    // never comes.
    QTest::ignoreMessage(QtWarningMsg,
                         "The capture viewer does not keep up with the stream: the stream to it is stopped");
    // Offers 20 MiB in chunks of 1 MiB. The bound is checked after each one, so the backlog may
    // not exceed it even briefly, and chunks sent after the cut-off must not cause a second stop.
    for (int i = 0; i < 20; ++i) {
        emit client->availableStreamData(chunk);
        QVERIFY(viewer->bytesToWrite() <= Cpn::MaxCaptureViewerBacklog);
    }
    QCOMPARE(calls.stopStream, 1);
    // Closing its input does not end sleep, so it is killed rather than waited for.
    viewer->kill();
    QVERIFY(viewer->waitForFinished());
    delete viewer;
    delete client.data();
}

// A stop that throws when the viewer exits is logged; the client still goes.
void TestCaptureStream::failingStopIsCaught()
{
    Calls calls;
    calls.stopFails = true;
    QObject entity;
    QPointer<FakeTransferClient> client = new FakeTransferClient(&calls);
    QPointer<QProcess> viewer = startViewer();
    QVERIFY(viewer->waitForStarted());
    Cpn::connectCaptureStreamLifetime(client.data(), viewer.data(), &entity);
    // The end of the expected text is the message of the exception thrown by the fake
    // stopStream().
    QTest::ignoreMessage(QtWarningMsg, "The capture stream could not be stopped: connection lost");
    viewer->closeWriteChannel();
    QTRY_VERIFY(client.isNull() && viewer.isNull());
    QCOMPARE(calls.stopStream, 1);
    QCOMPARE(calls.destroyed, 1);
}

// Runs with a QCoreApplication: the tests need an event loop for processes and deferred deletion,
// but no display.
QTEST_GUILESS_MAIN(TestCaptureStream)
#include "tst_capturestream.moc"
