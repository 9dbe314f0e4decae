// The platform's simulated nodes, made from the seed "nodes": their
// objects, which entries they can host, the entities defined on each, and
// the clock that has their figures and monitors move.
#pragma once

#include <localmaster/core/Contracts.h>

#include <QJsonObject>
#include <QMap>
#include <QObject>

class QTimer;

namespace LocalMaster
{

class Platform;
class SimulatedNodeI;

class SimulatedNodes : public QObject, public NodeDirectory
{
    Q_OBJECT

public:
    /// Time between two samples of the nodes.
    static const int SampleMs = 1500;

    /// Makes one node per element of the seed's "nodes" array; nodes
    /// without a name, or with one already taken, are skipped.
    SimulatedNodes(Platform& platform, const QJsonObject& seed, QObject* parent = nullptr);
    ~SimulatedNodes() override;

    QStringList nodeNames() override;
    Vsr::NodeInfoMap nodeInfoMap() override;
    Vsr::NodeInfoMap nodesFor(const Vsr::EntityEntryPtr& entry) override;
    bool hasNode(const QString& nodeName) override;
    void entityDefined(const QString& nodeName, Ice::Long entityId) override;
    void entityUndefined(const QString& nodeName, Ice::Long entityId) override;

    SimulatedNodeI* node(const QString& nodeName) const;

private slots:
    void _sample();

private:
    Platform& _platform;
    QMap<QString, SimulatedNodeI*> _nodes;
    QMap<QString, Vsr::NodeInfoPrx> _proxies;
    QTimer* _timer;
};

} // namespace LocalMaster
