// The core of a node daemon: the servant of Korrin::Node on two adapters
// ("Node", and the single-threaded "PingAdapter" the master's poller pings),
// the node's communicator and system probe, registration with the master
// (Master.addNode) and the master's capability flags.
//
// The hosting daemon creates it, activates adapter() and calls
// connectToMaster(); _shutdown() (also run by the destructor) unregisters the
// node and destroys the communicator.

#pragma once

#include <korrin/master.h>
#include <korrin/node.h>
#include <korrin/qiceobj_node.h>

#include <Ice/Communicator.h>
#include <Ice/ObjectAdapter.h>

#include <QAtomicInteger>
#include <QSharedPointer>
#include <QString>

class QSettings;

namespace Korrin
{

class ProxyMaster;
class SystemProbe;

class NodeI : public _Korrin_Node
{
    Q_OBJECT

public:
    /// Bound of every call the node makes to its master, in ms, when the
    /// "MasterProxy" property sets none.
    static const int MasterCallTimeout = 10000;

    NodeI();
    ~NodeI() override;

    QString getName(const Ice::Current& current = Ice::emptyCurrent) override;
    VersionInfo getKorrinVersionInfo(const Ice::Current& current = Ice::emptyCurrent) override;
    SystemInfo getSystemInfo(const Ice::Current& current = Ice::emptyCurrent) override;
    ServiceInfo getServiceInfo(const Ice::Current& current = Ice::emptyCurrent) override;
    NodePrx getPingNodeProxy(const Ice::Current& current = Ice::emptyCurrent) override;

    /// Registers the node with the master named by the Ice property
    /// "MasterProxy"; true on success.
    bool connectToMaster();

    /// Change the probe's key, short name or description; only while the
    /// node is not connected.
    void setKey(const QString& key);
    void setShortName(const QString& shortName);
    void setDescription(const QString& description);

    static NodeI* instance();
    Ice::ObjectAdapterPtr adapter() const;
    Ice::CommunicatorPtr communicator() const;
    MasterPrx master() const;
    NodePrx proxy() const;
    Ice::Long capabilitiesFlags() const;
    /// The address of the probe's service information.
    QString address() const;

public slots:
    /// Unregisters from the master, when connected, and destroys the
    /// communicator in any case. Every failure ends it silently.
    void _shutdown();

private:
    QString _keyFromSettings() const;
    /// Logs message and answers true while the node is connected.
    bool _refuseWhileConnected(const char* message) const;
    void _setCapabilitiesFlags(long flags);

    Ice::CommunicatorPtr _communicator;
    Ice::ObjectAdapterPtr _adapter;
    Ice::ObjectAdapterPtr _pingAdapter;
    MasterPrx _master;
    QSharedPointer<ProxyMaster> _masterQtProxy;
    Ice::Identity _identity;
    QSettings* _settings;
    NodePrx _proxy;
    NodePrx _pingProxy;
    QAtomicInteger<qint64> _capabilitiesFlags;
    SystemProbe* _probe;
};

} // namespace Korrin
