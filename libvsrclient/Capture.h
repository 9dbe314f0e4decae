// The client object of one packet-capture job on an interface of a live
// entity: the job's description and running state, kept current from the
// platform, and its operations (stop, remove, download or stream of the
// capture file). The live entity that learns of the job creates and owns it.
// GUI thread only.
#ifndef VSRCLIENT_CAPTURE_H
#define VSRCLIENT_CAPTURE_H

#include <common/proxies_capture.h>

#include <QObject>
#include <QSharedPointer>
#include <QString>

namespace VsrClient
{

class GenericEntity;

class CapturePrivate : public QObject
{
public:
    CapturePrivate() = default;

    QSharedPointer<Vsr::ProxyCapture> proxy;
    Vsr::PcapInfo pcapInfo;
    bool running = false;
    int captureId = 0;
};

class Capture : public QObject
{
    Q_OBJECT

public:
    // Reads the description and the running state at once (two blocking
    // remote calls); their Ice exceptions reach the caller.
    Capture(QSharedPointer<Vsr::ProxyCapture> proxy, int captureId, QObject* parent);
    ~Capture() override;

    QString fileName() const;
    // The captured interface; -1 for all of them.
    int interfaceNumber() const;
    int timeLimit() const;
    int packetLimit() const;
    int packetCount() const;
    qlonglong size() const;
    qlonglong creationDate() const;
    // -1 while the job has not ended.
    qlonglong endDate() const;
    QString filters() const;
    Vsr::PcapInfo pcapInfo() const;
    bool isRunning() const;
    int captureId() const;

    void stop();
    void remove();
    // Asks a transfer of the capture file (or, with `stream`, a live stream
    // of the running capture) and invokes `member` of `receiver` with the
    // VsrClient::FileTransferClient* made for it, null when the platform
    // gave no transfer.
    void download(QObject* receiver, bool stream, const char* member);

    // Asks the description again; `callback` runs once it is stored.
    template <typename F>
    void refresh(F callback)
    {
        d->proxy->begin_getPcapInfo(this, [this, callback](Vsr::PcapInfo infos) mutable {
            _refreshSlot(infos);
            callback();
        });
    }

Q_SIGNALS:
    void removed();
    void pcapInfoChanged(Vsr::PcapInfo info);

public Q_SLOTS:
    void _refreshSlot(Vsr::PcapInfo infos);

private:
    friend class GenericEntity;
    CapturePrivate* d;
};

} // namespace VsrClient

#endif
