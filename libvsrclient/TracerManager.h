// Gathers the traces of the platform master's tracer and of the tracers of
// the live entities and open topologies into one signal, newTrace, with the
// server's time stamp.
#ifndef LIBVSRCLIENT_TRACERMANAGER_H
#define LIBVSRCLIENT_TRACERMANAGER_H

#include <common/proxies_tracer.h>

#include <QDateTime>
#include <QObject>
#include <QSharedPointer>
#include <QString>

namespace VsrClient
{

class TracerManagerPrivate;

class TracerManager : public QObject
{
    Q_OBJECT

public:
    explicit TracerManager(QObject* parent);
    ~TracerManager() override;

    // Follows the master's tracer; a null pointer is ignored.
    void load(QSharedPointer<Vsr::ProxyTracer> masterTracer);

    // A live entity (VsrClient::GenericEntity) registers its tracer while it
    // exists; an entity destroyed without unregistering loses its entry
    // through its destroyed() signal. Entries are keyed by the entity
    // object's address. Null arguments are ignored.
    void addEntityTracer(QObject* entity, QSharedPointer<Vsr::ProxyTracer> tracer);
    // Stops following the given tracer and drops the entity's entry.
    void removeEntityTracer(QObject* entity, QSharedPointer<Vsr::ProxyTracer> tracer);

    // The same for an open topology (VsrClient::Topology), from its loading
    // to its closing.
    void addTopologyTracer(QObject* topology, QSharedPointer<Vsr::ProxyTracer> tracer);
    void removeTopologyTracer(QObject* topology, QSharedPointer<Vsr::ProxyTracer> tracer);

Q_SIGNALS:
    void newTrace(QString msg, QDateTime dateTime);

private Q_SLOTS:
    void _newTraceSlot(Vsr::Trace trace);
    void _entityDestroyed(QObject* entityObject);
    void _topologyDestroyed(QObject* topologyObject);

private:
    void connectTracer(QSharedPointer<Vsr::ProxyTracer> tracer);
    TracerManagerPrivate* d;
};

} // namespace VsrClient

#endif
