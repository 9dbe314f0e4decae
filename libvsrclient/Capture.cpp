/*
 * Keeps a local copy of a capture job's description, so the getters answer without a remote call.
 * The constructor fills it by blocking calls; afterwards pushes from the proxy and the answers of
 * refresh() replace it whole. stop, remove and download only start asynchronous requests and
 * return before the outcome is known.
 */
#include <libvsrclient/Capture.h>

#include <libvsrclient/FileTransferClient.h>
#include <libvsrclient/PrivateSessionAccessor.h>

#include <korrin/FileTransferClient.h>

#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>

namespace VsrClient
{

Capture::Capture(QSharedPointer<Vsr::ProxyCapture> proxy, int captureId, QObject* parent)
    : QObject(parent)
    , d(new CapturePrivate)
{
    d->proxy = proxy;
    // ~Capture does not run when its constructor throws, so d must be freed here.
    try {
        d->pcapInfo = d->proxy->getPcapInfo();
        d->running = d->proxy->isRunning();
    } catch (...) {
        // The caller keeps no object: the constructor does not complete.
        delete d;
        throw;
    }
    d->captureId = captureId;
    // The copy is stored before the signal goes out, so slots that call the getters read the new
    // values.
    connect(d->proxy.data(), &Vsr::ProxyCapture::pcapInfoChanged, this, [this](Vsr::PcapInfo info) {
        d->pcapInfo = info;
        Q_EMIT pcapInfoChanged(info);
    });
}

Capture::~Capture()
{
    delete d;
}

QString Capture::fileName() const { return d->pcapInfo.fileName; }
int Capture::interfaceNumber() const { return d->pcapInfo.interfaceId; }
int Capture::timeLimit() const { return d->pcapInfo.timeLimit; }
int Capture::packetLimit() const { return d->pcapInfo.packetLimit; }
int Capture::packetCount() const { return d->pcapInfo.packetCount; }
qlonglong Capture::size() const { return d->pcapInfo.size; }
qlonglong Capture::creationDate() const { return d->pcapInfo.creationDate; }
qlonglong Capture::endDate() const { return d->pcapInfo.endDate; }
QString Capture::filters() const { return d->pcapInfo.filter; }
Vsr::PcapInfo Capture::pcapInfo() const { return d->pcapInfo; }
bool Capture::isRunning() const { return d->running; }
int Capture::captureId() const { return d->captureId; }

void Capture::stop()
{
    d->proxy->begin_stop();
}

void Capture::remove()
{
    d->proxy->begin_remove();
}

void Capture::download(QObject* receiver, bool stream, const char* member)
{
    // Drops the directories: "/data/a.pcap" gives "a.pcap".
    const QString localName = QFileInfo(d->pcapInfo.fileName).fileName();
    // The receiver may be destroyed before the answer arrives; the QPointer then reads null and
    // the invocation is skipped.
    QPointer<QObject> target(receiver);
    // Copies the text, since the caller's pointer need not outlive this call.
    const QByteArray method(member);
    d->proxy->begin_download(stream, this, [this, target, method, localName](Korrin::FileTransferPrx transfer) {
        FileTransferClient* client = nullptr;
        if (transfer) {
            auto* framework = new Korrin::FileTransferClient(
                transfer, PrivateSessionAccessor::instance()->objectAdapter());
            client = new FileTransferClient(framework, localName, this);
        }
        if (target)
            QMetaObject::invokeMethod(target.data(), method.constData(),
                                      QArgument<FileTransferClient*>("VsrClient::FileTransferClient *", client));
    });
}

void Capture::_refreshSlot(Vsr::PcapInfo infos)
{
    // Leaves running as it was and emits no signal.
    d->pcapInfo = infos;
}

} // namespace VsrClient
