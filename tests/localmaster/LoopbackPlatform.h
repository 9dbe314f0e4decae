// A platform for the component tests: a Platform on a 127.0.0.1 adapter of
// its own communicator, and a client communicator with a callback adapter
// that reaches it over TCP, so that every call of a test is marshalled and
// dispatched as a client's would be.
//
//   _loop.reset(new LoopbackPlatform(QStringLiteral(LOCALMASTER_SEED_DIR)));
//   QVERIFY(CatalogComponent::install(*_loop->platform()));
//   const auto catalog = _loop->remote<Vsr::EntityCatalogPrx>(_loop->platform()->services().entityCatalog);
//
// The platform's files live in directory() + "/data". Going, it destroys
// both communicators, then the platform, then the directory.
#pragma once

#include <localmaster/core/Platform.h>

#include <QtIce/QIceObjectProxy.h>
#include <QtIce/QIceObject.h>

#include <Ice/Ice.h>

#include <QDir>
#include <QSharedPointer>
#include <QTemporaryDir>

#include <string>

class LoopbackPlatform
{
public:
    /// serverThreads: the most threads that dispatch the platform's requests.
    explicit LoopbackPlatform(const QString& seedDirectory, int serverThreads = 1)
    {
        Ice::InitializationData server;
        server.properties = properties();
        server.properties->setProperty("Ice.ThreadPool.Server.SizeMax", std::to_string(serverThreads));
        _server = Ice::initialize(server);
        QtIce::setCommunicator(_server);
        _adapter = _server->createObjectAdapterWithEndpoints("Platform", "tcp -h 127.0.0.1 -p 0");
        _adapter->activate();
        _platform = new LocalMaster::Platform(_adapter, QDir(_dir.path()).filePath(QStringLiteral("data")),
                                              seedDirectory);

        Ice::InitializationData client;
        client.properties = properties();
        _client = Ice::initialize(client);
        _callbacks = _client->createObjectAdapterWithEndpoints("Callbacks", "tcp -h 127.0.0.1 -p 0");
        _callbacks->activate();
    }

    ~LoopbackPlatform()
    {
        _client->destroy();
        _server->destroy();
        QtIce::setCommunicator(Ice::CommunicatorPtr());
        delete _platform;
    }

    LoopbackPlatform(const LoopbackPlatform&) = delete;
    LoopbackPlatform& operator=(const LoopbackPlatform&) = delete;

    LocalMaster::Platform* platform() const { return _platform; }
    Ice::ObjectAdapterPtr adapter() const { return _adapter; }
    Ice::CommunicatorPtr client() const { return _client; }
    Ice::ObjectAdapterPtr callbacks() const { return _callbacks; }
    QString directory() const { return _dir.path(); }

    /// The client's proxy of an object the platform serves; null for null.
    template<class P>
    P remote(const Ice::ObjectPrx& served) const
    {
        return served ? P::uncheckedCast(_client->stringToProxy(_server->proxyToString(served))) : P();
    }

    /// The client's Qt proxy of an object the platform serves, receiving its
    /// pushed signals on the callback adapter.
    template<class Q, class P>
    QSharedPointer<Q> qtProxy(const Ice::ObjectPrx& served) const
    {
        return QSharedPointer<Q>(new Q(remote<P>(served), _callbacks), deleteQIceObjectProxy);
    }

private:
    static Ice::PropertiesPtr properties()
    {
        Ice::PropertiesPtr properties = Ice::createProperties();
        properties->setProperty("Ice.Default.InvocationTimeout", "10000");
        properties->setProperty("Ice.Warn.Connections", "0");
        return properties;
    }

    QTemporaryDir _dir;
    Ice::CommunicatorPtr _server;
    Ice::ObjectAdapterPtr _adapter;
    LocalMaster::Platform* _platform = nullptr;
    Ice::CommunicatorPtr _client;
    Ice::ObjectAdapterPtr _callbacks;
};
