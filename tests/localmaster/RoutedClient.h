// A plain Ice client of the platform for end-to-end tests: its own
// communicator, a session through the router, the platform master, and a
// callback adapter for pushed signals.
#pragma once

#include "SignalRecorder.h"

#include <common/master.h>
#include <korrin/sessionManager.h>

#include <Glacier2/Glacier2.h>
#include <Ice/Ice.h>
#include <IceUtil/UUID.h>

#include <QByteArray>
#include <QList>
#include <QString>

class RoutedClient
{
public:
    Ice::CommunicatorPtr ic;
    Glacier2::RouterPrx router;
    Korrin::SessionPrx session;
    Vsr::MasterPrx master;

    RoutedClient()
    {
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.InvocationTimeout", "20000");
        init.properties->setProperty("Ice.ImplicitContext", "Shared");
        init.properties->setProperty("Ice.Warn.Connections", "0");
        init.properties->setProperty("Ice.RetryIntervals", "-1");
        // Entries and rights refer to each other.
        init.properties->setProperty("Ice.AcceptClassCycles", "1");
        init.properties->setProperty("Ice.CollectObjects", "1");
        ic = Ice::initialize(init);
    }
    ~RoutedClient() { ic->destroy(); }

    RoutedClient(const RoutedClient&) = delete;
    RoutedClient& operator=(const RoutedClient&) = delete;

    /// Logs in through the router (context: that of the login, such as
    /// "isApiKey"); throws what the router throws.
    void login(const QString& routerEndpoint, const QString& name, const QString& password,
               const Ice::Context& context = Ice::Context())
    {
        router = Glacier2::RouterPrx::checkedCast(ic->stringToProxy(routerEndpoint.toStdString()));
        ic->setDefaultRouter(router);
        session = Korrin::SessionPrx::uncheckedCast(
            router->createSession(name.toStdString(), password.toStdString(), context));
        ic->getImplicitContext()->put("auth", session->ice_getIdentity().name);
        master = Vsr::MasterPrx::uncheckedCast(session->getMaster());
    }

    Ice::Long userId() const { return session->getInfo().userId; }

    /// Subscribes a new recorder, owned by the callback adapter, to the
    /// signals (normalised signatures) of emitter.
    SignalRecorder* subscribe(const QtIce::SignalEmitterPrx& emitter, const QList<QByteArray>& signatures)
    {
        if (!_callbacks) {
            _callbacks = ic->createObjectAdapterWithRouter("", router);
            _callbacks->activate();
        }
        SignalRecorder* recorder = new SignalRecorder;
        Ice::Identity id;
        id.name = IceUtil::generateUUID();
        id.category = router->getCategoryForClient();
        const QtIce::SignalForwarderPrx forwarder =
            QtIce::SignalForwarderPrx::uncheckedCast(_callbacks->add(recorder, id));
        for (const QByteArray& signature : signatures) {
            emitter->connect(forwarder, signature.toStdString());
        }
        return recorder;
    }

private:
    Ice::ObjectAdapterPtr _callbacks;
};
