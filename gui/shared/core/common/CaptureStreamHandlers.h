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
#include <QMetaObject>
#include <QObject>
#include <QProcess>
#include <QString>

namespace Cpn {

// Stream writer: every chunk goes to the viewer's standard input, in order;
// the result of the write is not looked at. Ends with the client or the viewer.
template <class Client>
QMetaObject::Connection connectCaptureStreamWriter(Client *client, QProcess *viewer)
{
    return QObject::connect(client, &Client::availableStreamData, viewer,
                            [viewer](const QByteArray &data) { viewer->write(data); });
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
            client->stopStream();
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
