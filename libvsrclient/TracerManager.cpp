/*
 * Merges the newTrace signals of several tracers into this manager's own newTrace signal. The
 * master's tracer comes in through load and the others through the add methods; connectTracer
 * links each of them to _newTraceSlot, which turns a trace into text and a time. The two hashes
 * hold one tracer per owner until a remove method or the owner's destroyed() signal drops the
 * entry.
 */
#include <libvsrclient/TracerManager.h>

#include <QHash>

namespace VsrClient
{

class TracerManagerPrivate
{
public:
    virtual ~TracerManagerPrivate() = default;

    QSharedPointer<Vsr::ProxyTracer> masterTracer;
    // Keyed by the owner's address, which its destroyed() signal carries.
    QHash<QObject*, QSharedPointer<Vsr::ProxyTracer>> entityTracers;
    QHash<QObject*, QSharedPointer<Vsr::ProxyTracer>> topologyTracers;
};

TracerManager::TracerManager(QObject* parent)
    : QObject(parent)
    , d(new TracerManagerPrivate)
{
}

TracerManager::~TracerManager()
{
    delete d;
}

void TracerManager::load(QSharedPointer<Vsr::ProxyTracer> masterTracer)
{
    if (!masterTracer)
        return;
    connectTracer(masterTracer);
    d->masterTracer = masterTracer;
}

void TracerManager::connectTracer(QSharedPointer<Vsr::ProxyTracer> tracer)
{
    connect(tracer.data(), &Vsr::ProxyTracer::newTrace, this, &TracerManager::_newTraceSlot);
}

void TracerManager::addEntityTracer(QObject* entity, QSharedPointer<Vsr::ProxyTracer> tracer)
{
    if (!entity || !tracer)
        return;
    connect(entity, &QObject::destroyed, this, &TracerManager::_entityDestroyed);
    connectTracer(tracer);
    d->entityTracers.insert(entity, tracer);
}

void TracerManager::removeEntityTracer(QObject* entity, QSharedPointer<Vsr::ProxyTracer> tracer)
{
    if (!entity || !tracer || !d->entityTracers.contains(entity))
        return;
    // The null signal and slot match every connection from this tracer to the manager, so it goes
    // silent even if another holder keeps it alive. The owner's destroyed() connection stays; with
    // no entry left, _entityDestroyed then changes nothing.
    disconnect(tracer.data(), nullptr, this, nullptr);
    d->entityTracers.remove(entity);
}

void TracerManager::addTopologyTracer(QObject* topology, QSharedPointer<Vsr::ProxyTracer> tracer)
{
    if (!topology || !tracer)
        return;
    connect(topology, &QObject::destroyed, this, &TracerManager::_topologyDestroyed);
    connectTracer(tracer);
    d->topologyTracers.insert(topology, tracer);
}

void TracerManager::removeTopologyTracer(QObject* topology, QSharedPointer<Vsr::ProxyTracer> tracer)
{
    if (!topology || !tracer || !d->topologyTracers.contains(topology))
        return;
    disconnect(tracer.data(), nullptr, this, nullptr);
    d->topologyTracers.remove(topology);
}

void TracerManager::_newTraceSlot(Vsr::Trace trace)
{
    // The server puts the trace's text in `message` and its origin in
    // `source`.
    const QDateTime timeStamp = QDateTime::fromMSecsSinceEpoch(trace.timestamp);
    // Both places are filled in one pass, so a "%1" or "%2" inside the trace's own text is left
    // alone. Source "db" and message "ready" give "db:ready".
    const QString message = QStringLiteral("%1:%2").arg(trace.source, trace.message);
    emit newTrace(message, timeStamp);
}

void TracerManager::_entityDestroyed(QObject* entityObject)
{
    // The object is being destroyed: only its address is used.
    d->entityTracers.remove(entityObject);
}

void TracerManager::_topologyDestroyed(QObject* topologyObject)
{
    d->topologyTracers.remove(topologyObject);
}

} // namespace VsrClient
