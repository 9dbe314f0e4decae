/*
 * Maps protocol numbers to worker classes and builds workers from that table. Registrations come
 * first, through registerWorker(); createWorker() then looks up the endpoint's protocol and
 * creates the class through its meta-object.
 */
#include "Worker.h"

#include <QHash>

namespace RemoteAccess
{

namespace
{

// Filled during static initialisation from any source file, hence made on
// first use; only read afterwards.
using WorkerTable = QHash<int, WorkerRegistration>;
Q_GLOBAL_STATIC(WorkerTable, workerRegistry)

} // namespace

Worker::Worker(QObject* parent)
    : QObject(parent)
{ }

Worker::~Worker() = default;

UsbManager* Worker::usbManager() const
{
    return nullptr;
}

bool Worker::canRedirectUsb() const
{
    return false;
}

void Worker::setRemoteDisplayInfo(const Vsr::RemoteDisplayInfo& info)
{
    m_remoteDisplayInfo = info;
}

void Worker::registerWorker(int type, const WorkerRegistration& registration)
{
    // Registering a type again replaces its earlier entry.
    workerRegistry()->insert(type, registration);
}

WorkerRegistration Worker::registration(int type)
{
    // An unknown type gives a default-constructed registration, not an error.
    return workerRegistry()->value(type);
}

bool Worker::isRegistered(int type)
{
    return workerRegistry()->contains(type);
}

Worker* Worker::createWorker(const Vsr::RemoteDisplayInfo& info)
{
    const WorkerRegistration found = registration(int(info.protocol));
    if (found.isEmpty())
        return nullptr;
    // The class needs a Q_INVOKABLE constructor callable without arguments, or this is null. The
    // endpoint is not stored in the worker here; setRemoteDisplayInfo() does that.
    QObject* instance = found.metaObject.newInstance();
    Worker* worker = qobject_cast<Worker*>(instance);
    if (!worker)
        delete instance;
    return worker;
}

} // namespace RemoteAccess
