// The client's model of the platform's machines: the details of the master
// and of every node, filed by node key, kept current as nodes join and
// leave the platform.
#ifndef VSRCLIENT_PLATFORMMONITOR_H
#define VSRCLIENT_PLATFORMMONITOR_H

#include <korrin/master.h>

#include <QHash>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace Vsr
{
class ProxyMaster;
}

namespace VsrClient
{

class MasterInformation;
class NodeInformation;
class PlatformMonitorPrivate;

class PlatformMonitor : public QObject
{
    Q_OBJECT

public:
    explicit PlatformMonitor(QObject* parent);
    ~PlatformMonitor() override;

    // Loads the master's details, the node map and every node's details;
    // called once, by the session.
    void load(QSharedPointer<Vsr::ProxyMaster> master);

    // Null before the master's details have loaded.
    MasterInformation* masterInformation() const;
    QString masterKey() const;
    QHash<QString, NodeInformation*> nodeInformations() const;
    // The node filed under the key, or null.
    NodeInformation* nodeInformation(const QString& nodeKey) const;
    QStringList nodeKeys() const;

Q_SIGNALS:
    void nodeAdded(QString nodeName);
    void nodeRemoved(QString nodeName);
    void refreshClassName(QString className);
    void loaded();

private Q_SLOTS:
    void _loadMasterInformationSlot(VsrClient::MasterInformation* masterInformation);
    void _loadNodeInfoMapSlot(::Korrin::NodeInfoMap nodeInformationMap);
    void _loadNodeInformationSlot(VsrClient::NodeInformation* nodeInformation);
    void _nodeAddedSlot(QString nodeInfoProxyString);
    void _nodeRemovedSlot(QString nodeName);
    void _nodeInformationLoaderSlot(VsrClient::NodeInformation* nodeInformation);
    // A failed node map: logged, and counted as answered (no nodes).
    void _loadNodeInfoMapFailedSlot(QSharedPointer<Ice::Exception> exception);

private:
    void answerReceived();
    // Counts one answered type check of the initial node map; after the
    // last, starts loading the platform nodes in name order and counts the
    // map as answered.
    void nodeTypeChecked();

    PlatformMonitorPrivate* const d;
};

} // namespace VsrClient

#endif
