// A node servant for the master-side tests: answers the Korrin::Node
// operations with fixed values and counts the calls.
#pragma once

#include <korrin/qiceobj_node.h>

#include <Ice/Ice.h>

#include <QAtomicInt>
#include <QString>

// The overrides add to one shared counter before they build their answers, so a test reads the
// total of requests that arrived, not a count per operation.
class FakeNode : public _Korrin_Node
{
public:
    explicit FakeNode(const QString& name) :
        name(name)
    {
    }

    QString getName(const Ice::Current&) override
    {
        calls.ref();
        return name;
    }

    Korrin::VersionInfo getKorrinVersionInfo(const Ice::Current&) override
    {
        calls.ref();
        Korrin::VersionInfo info;
        info.version = QStringLiteral("9.9.9");
        info.revision = QStringLiteral("fake");
        return info;
    }

    Korrin::SystemInfo getSystemInfo(const Ice::Current&) override
    {
        calls.ref();
        Korrin::SystemInfo info;
        info.kernel = QStringLiteral("FakeOS 1.0");
        info.uptime = 42;
        info.totalMemory = 1024;
        return info;
    }

    // The key is the name given at construction, so the answers of two fake nodes can be told
    // apart.
    Korrin::ServiceInfo getServiceInfo(const Ice::Current&) override
    {
        calls.ref();
        Korrin::ServiceInfo info;
        info.key = name;
        info.name = QStringLiteral("fake");
        return info;
    }

    Korrin::NodePrx getPingNodeProxy(const Ice::Current&) override
    {
        calls.ref();
        return pingProxy;
    }

    const QString name;
    // Null until it is assigned from outside, because the proxy exists only once the servant has
    // been added to an adapter.
    Korrin::NodePrx pingProxy;
    QAtomicInt calls;
};

/// A communicator with one active adapter on 127.0.0.1 serving a FakeNode
/// under "node"; the ping proxy is the same servant.
struct FakeNodeHost
{
    explicit FakeNodeHost(const QString& name)
    {
        Ice::InitializationData data;
        data.properties = Ice::createProperties();
        data.properties->setProperty("Ice.Warn.Connections", "0");
        communicator = Ice::initialize(data);
        // No port is given, so the system picks a free one and several hosts can run side by side.
        adapter = communicator->createObjectAdapterWithEndpoints("FakeNode", "tcp -h 127.0.0.1");
        servant = new FakeNode(name);
        // A checked cast would make a remote call to an adapter that is not active yet.
        proxy = Korrin::NodePrx::uncheckedCast(adapter->add(servant, Ice::stringToIdentity("node")));
        servant->pingProxy = proxy;
        // Activated last, so that no request is dispatched while pingProxy is still null.
        adapter->activate();
    }

    ~FakeNodeHost()
    {
        communicator->destroy();
        delete servant;
    }

    Ice::CommunicatorPtr communicator;
    Ice::ObjectAdapterPtr adapter;
    FakeNode* servant;
    Korrin::NodePrx proxy;
};
