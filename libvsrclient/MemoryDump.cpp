/*
 * Keeps a local copy of a dump's information beside its proxy and turns a download request into a
 * file transfer client. Reads are served from the copy, which changes only when a synchronous
 * fetch succeeds. The download is asynchronous: its outcome reaches the receiver through a method
 * called by name, provided the receiver still exists.
 */
#include <libvsrclient/MemoryDump.h>

#include <libvsrclient/FileTransferClient.h>
#include <libvsrclient/PrivateSessionAccessor.h>

#include <korrin/FileTransferClient.h>

#include <QDebug>
#include <QMetaObject>
#include <QPointer>

namespace VsrClient
{

class MemoryDumpPrivate : public QObject
{
public:
    MemoryDumpPrivate(const QSharedPointer<Vsr::ProxyMemoryDump>& proxy, int id)
        : proxy(proxy)
        , id(id)
    {
    }

    QSharedPointer<Vsr::ProxyMemoryDump> proxy;
    Vsr::MemoryDumpInfo info;
    int id;
};

MemoryDump::MemoryDump(QSharedPointer<Vsr::ProxyMemoryDump> proxy, int id, QObject* parent)
    : QObject(parent)
    , d(new MemoryDumpPrivate(proxy, id))
{
    try {
        if (!d->proxy)
            throw IceUtil::NullHandleException(__FILE__, __LINE__);
        d->info = d->proxy->getDumpInfo();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the private part
        // is freed here.
        delete d;
        throw;
    }
}

MemoryDump::~MemoryDump()
{
    delete d;
}

Vsr::MemoryDumpInfo MemoryDump::info() const
{
    return d->info;
}

void MemoryDump::refresh()
{
    if (!d->proxy)
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    d->info = d->proxy->getDumpInfo();
}

bool MemoryDump::isInProgress() const
{
    return !d->info.completed;
}

void MemoryDump::remove()
{
    // Sent without callbacks, and the stored information stays as it was.
    if (d->proxy)
        d->proxy->begin_remove();
}

QString MemoryDump::localFileName() const
{
    return FileTransferClient::localFileName(d->info.fileName);
}

void MemoryDump::download(const QString& localPath, QObject* receiver, const char* member,
                          const char* failureMember)
{
    if (!d->proxy)
        return;
    // The receiver may be gone by the time the platform answers.
    const QPointer<QObject> target(receiver);
    // The names are copied because the callbacks run later, when the caller's pointers may no
    // longer be valid; a null pointer becomes an empty name.
    const QByteArray method(member ? member : "");
    const QByteArray failureMethod(failureMember ? failureMember : "");
    const auto failed = [target, failureMethod](QSharedPointer<Ice::Exception> exception) {
        // Ice type ids start with "::", which is cut off: "::Ice::TimeoutException" becomes
        // "Ice::TimeoutException". Without an exception the reason is empty.
        const QString reason = exception ? QString::fromStdString(exception->ice_id()).remove(0, 2) : QString();
        qCritical().noquote() << QStringLiteral("Unhandled Exception %1 in begin_%2").arg(reason, QStringLiteral("download"));
        if (target && !failureMethod.isEmpty())
            QMetaObject::invokeMethod(target.data(), failureMethod.constData(), Qt::AutoConnection, Q_ARG(QString, reason));
    };
    d->proxy->begin_download(this, [this, target, method, localPath](Korrin::FileTransferPrx prx) {
        // Stays null without a transfer proxy, accessor or adapter; the receiver is called all the
        // same, so it does not wait in vain.
        FileTransferClient* client = nullptr;
        if (prx) {
            PrivateSessionAccessor* accessor = PrivateSessionAccessor::instance();
            const Ice::ObjectAdapterPtr adapter = accessor ? accessor->objectAdapter() : Ice::ObjectAdapterPtr();
            if (adapter) {
                client = new FileTransferClient(new Korrin::FileTransferClient(prx, adapter), localPath, this);
                client->setLocalFilePath(localPath);
            }
        }
        // The call goes by name through Qt's meta-object system, so the method must be a slot or
        // invokable and take exactly this pointer type.
        if (target)
            QMetaObject::invokeMethod(target.data(), method.constData(), Qt::AutoConnection,
                                      Q_ARG(VsrClient::FileTransferClient*, client));
    }, failed);
}

} // namespace VsrClient
