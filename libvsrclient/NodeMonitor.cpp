/*
 * Holds the latest set of samples fetched or pushed from a node's monitor. load() sends one
 * request, whose answer or failure ends in answerReceived(); that connects the push signal and
 * emits loaded. From then on, a push overwrites the set and emits entityMonitoringDataUpdated.
 */
#include <libvsrclient/NodeMonitor.h>

#include <common/proxies_nodemonitor.h>

#include <QtIce/QIceCallFailureLogger.h>

#include <QDebug>

namespace VsrClient
{

class NodeMonitorPrivate
{
public:
    virtual ~NodeMonitorPrivate() = default;

    QSharedPointer<Vsr::ProxyNodeMonitor> monitor;
    Vsr::EntityMonitorDataMap data;
    int pendingAnswers = 0;
};

NodeMonitor::NodeMonitor(QObject* parent) : QObject(parent), d(new NodeMonitorPrivate)
{
}

NodeMonitor::~NodeMonitor()
{
    delete d;
}

void NodeMonitor::load(QSharedPointer<Vsr::ProxyNodeMonitor> monitor)
{
    d->monitor = monitor;
    d->pendingAnswers = 1;
    if (!monitor) {
        // Without a monitor there is nothing to ask, so loaded is emitted from within load(); a
        // listener has to be connected before the call.
        answerReceived();
        return;
    }
    monitor->begin_getEntityMonitorDataMap(this, &NodeMonitor::_loadEntityMonitorDataMapSlot, this,
                                           &NodeMonitor::_loadFailedSlot);
}

Vsr::EntityMonitoringDataPtr NodeMonitor::entityMonitoringData(qint64 entityId) const
{
    const auto it = d->data.constFind(static_cast<Ice::Long>(entityId));
    return it != d->data.constEnd() ? it.value() : Vsr::EntityMonitoringDataPtr();
}

Vsr::EntityMonitorDataMap NodeMonitor::entityMonitoringDataMap() const
{
    return d->data;
}

void NodeMonitor::_loadEntityMonitorDataMapSlot(::Vsr::EntityMonitorDataMap dataMap)
{
    d->data = dataMap;
    answerReceived();
}

void NodeMonitor::_entityDataChangedSlot(Vsr::EntityMonitorDataMap dataMap)
{
    d->data = dataMap;
    emit entityMonitoringDataUpdated();
}

void NodeMonitor::_loadFailedSlot(QSharedPointer<Ice::Exception> exception)
{
    qCritical().noquote() << tr("The monitoring data of the node can not be loaded: %1")
                                 .arg(exception ? QIceCallFailureLogger::exceptionName(*exception) : QString());
    answerReceived();
}

void NodeMonitor::answerReceived()
{
    if (d->pendingAnswers <= 0) {
        return;
    }
    // The value before the decrement is tested: 1 means this was the last answer, and the count is
    // then 0.
    if (d->pendingAnswers-- == 1) {
        if (d->monitor) {
            // Pushes are followed only once the first request is settled, so its older answer can
            // not overwrite a newer push.
            connect(d->monitor.data(), &Vsr::ProxyNodeMonitor::entityDataChanged, this,
                    &NodeMonitor::_entityDataChangedSlot);
        }
        emit loaded();
    }
}

} // namespace VsrClient
