// The monitoring samples of the entities of one node: loaded once from the
// node's monitor, then replaced whole by each of its pushes.
#ifndef VSRCLIENT_NODEMONITOR_H
#define VSRCLIENT_NODEMONITOR_H

#include <common/nodemonitor.h>

#include <Ice/Exception.h>

#include <QObject>
#include <QSharedPointer>

namespace Vsr
{
class ProxyNodeMonitor;
}

namespace VsrClient
{

class NodeMonitorPrivate;

class NodeMonitor : public QObject
{
    Q_OBJECT

public:
    explicit NodeMonitor(QObject* parent);
    ~NodeMonitor() override;

    // Asks the current samples; called once, by the node information.
    void load(QSharedPointer<Vsr::ProxyNodeMonitor> monitor);

    // The entity's sample in the last set received; null when it holds none.
    Vsr::EntityMonitoringDataPtr entityMonitoringData(qint64 entityId) const;
    Vsr::EntityMonitorDataMap entityMonitoringDataMap() const;

Q_SIGNALS:
    void entityMonitoringDataUpdated();
    void loaded();

private Q_SLOTS:
    void _loadEntityMonitorDataMapSlot(::Vsr::EntityMonitorDataMap dataMap);
    void _entityDataChangedSlot(Vsr::EntityMonitorDataMap dataMap);
    // A failed initial request: logged and counted as answered, so that
    // the monitor still loads (with no samples) and follows the pushes.
    void _loadFailedSlot(QSharedPointer<Ice::Exception> exception);

private:
    void answerReceived();

    NodeMonitorPrivate* const d;
};

} // namespace VsrClient

#endif
