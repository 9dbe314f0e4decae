#pragma once

#include <korrin/node.h>
#include <korrin/qiceobj_nodeinfo.h>

#include <QAtomicInt>

namespace Korrin
{

/// The master's representative of one registered node: answers its name
/// and forwards the information requests to the node daemon.
class NodeInfoI : public _Korrin_NodeInfo
{
    Q_OBJECT

public:
    NodeInfoI(const QString& name, const NodePrx& node);
    ~NodeInfoI() override;

    QString getName(const Ice::Current& current) override;
    VersionInfo getKorrinVersionInfo(const Ice::Current& current) override;
    SystemInfo getSystemInfo(const Ice::Current& current) override;
    ServiceInfo getServiceInfo(const Ice::Current& current) override;

    NodePrx node() const;
    Ice::Identity identity() const;
    void notifyRemoved();
    bool isRemoved() const;

    /// Deleter of the master's shared pointers: takes the servant out of
    /// the master's adapter, which deletes it once Ice is done with it.
    static void deleteServant(NodeInfoI* servant);

signals:
    void nodeRemoved();

private:
    NodePrx _checkedNode() const;

    QString _name;
    NodePrx _node;
    Ice::Identity _identity;
    QAtomicInt _removed;
};

} // namespace Korrin
