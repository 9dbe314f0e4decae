#ifndef CPN_CAPTURESTREAMHANDLERS_H
#define CPN_CAPTURESTREAMHANDLERS_H

// Handlers that feed a live packet-capture stream into the external capture
// viewer. The capture job dialog starts the viewer process (read-write, so
// that writes reach its standard input) and a transfer client streaming the
// capture, then connects:
//
//   connectCaptureStreamWriter(client, viewer)            right after the start
//   connectCaptureStreamLifetime(client, viewer, entity)  once the stream runs
//
// `Client` is the file-transfer client: a QObject with the signals
// availableStreamData(QByteArray) and transferFinished(QString, QString) and
// a stopStream() method. The handlers never call the client once it has been
// destroyed, whichever of viewer, client and entity goes first. The entity
// (not the dialog) is the context, so the handlers outlive the dialog.

#include <QByteArray>
#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <QObject>
#include <QProcess>
#include <QString>

#include <exception>
#include <memory>

namespace Cpn {

// What may wait for a viewer that does not read its standard input. A
// live stream cannot be slowed down: past this the viewer is cut off.
const qint64 MaxCaptureViewerBacklog = 8 * 1024 * 1024;

// Asks the client to end its stream; a stop that fails is logged, never
// thrown into the event loop.
template <class Client>
void stopCaptureStream(Client *client)
{
    try {
        client->stopStream();
    } catch (const std::exception &exception) {
        qWarning().noquote() << QCoreApplication::translate("Cpn::CaptureStream",
                                                            "The capture stream could not be stopped: %1")
                                    .arg(QString::fromLocal8Bit(exception.what()));
    }
}

// Stream writer: every chunk goes to the viewer's standard input, in order.
// A viewer that falls behind by more than MaxCaptureViewerBacklog, or whose
// input cannot be written, is cut off: it keeps the whole chunks it has,
// its input is closed and the stream is stopped. Ends with the client or
// the viewer.
template <class Client>
QMetaObject::Connection connectCaptureStreamWriter(Client *client, QProcess *viewer)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        client, &Client::availableStreamData, viewer, [client, viewer, connection](const QByteArray &data) {
            if (viewer->bytesToWrite() + data.size() <= MaxCaptureViewerBacklog && viewer->write(data) == data.size())
                return;
            QObject::disconnect(*connection);
            qWarning().noquote() << QCoreApplication::translate(
                "Cpn::CaptureStream", "The capture viewer does not keep up with the stream: the stream to it is stopped");
            viewer->closeWriteChannel();
            stopCaptureStream(client);
        });
    return *connection;
}

template <class Client>
void connectCaptureStreamLifetime(Client *client, QProcess *viewer, QObject *entity)
{
    // The viewer deletes itself when it exits ...
    QObject::connect(viewer, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), viewer,
                     &QObject::deleteLater);
    // ... and its exit asks the server to end the stream and drops the client.
    const QMetaObject::Connection viewerExit = QObject::connect(
        viewer, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), entity,
        [client](int, QProcess::ExitStatus) {
            stopCaptureStream(client);
            client->deleteLater();
        });
    // A client that goes first takes the viewer-exit handler with it.
    QObject::connect(
        client, &QObject::destroyed, client,
        [viewerExit](QObject *) { QObject::disconnect(viewerExit); }, Qt::DirectConnection);
    // The end of the transfer (the server ended the stream) drops the client;
    // the viewer keeps what it has received.
    QObject::connect(client, &Client::transferFinished, entity,
                     [client](const QString &, const QString &) { client->deleteLater(); });
}

} // namespace Cpn

#endif // CPN_CAPTURESTREAMHANDLERS_H
