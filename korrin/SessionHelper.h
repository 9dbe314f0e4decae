// One logged-in connection to a platform master through its Glacier2
// router: the connection's communicator, the router and session proxies,
// the framework master, the callback adapter, the logged-in user, and the
// keep-alive poller. There is no reconnection: destroy() ends the session
// for good and a new login makes a new helper.
#ifndef KORRIN_SESSIONHELPER_H
#define KORRIN_SESSIONHELPER_H

#include <korrin/ConnectAttemptObserver.h>
#include <korrin/proxies_usermanager.h>
#include <korrin/sessionManager.h>

#include <Glacier2/Router.h>
#include <Ice/Ice.h>

#include <QObject>
#include <QSharedPointer>
#include <QString>

class QThread;

namespace Korrin
{

class SessionPoller;

class SessionHelper : public QObject
{
    Q_OBJECT

public:
    // Every remote call of the connection is bounded: when the property set
    // names no Ice.Default.InvocationTimeout, the proxy base's default bound
    // is set on the connection's own copy of it.
    explicit SessionHelper(const Ice::InitializationData& initData);
    ~SessionHelper() override;

    // Logs in through the communicator's default router. Connection and
    // credential failures throw Korrin::ConnectException; failures of the
    // calls that follow the login are let through as Ice exceptions.
    void openSession(const QString& user, const QString& password);

    // The part of the login that runs on a worker of the global pool.
    Korrin::SessionPrx createSessionTask(const Glacier2::RouterPrx& router, const QString& user,
                                         const QString& password);

    bool isConnected() const;
    const Ice::CommunicatorPtr& communicator() const;
    // Both throw Glacier2::SessionNotExistException without a session.
    Korrin::MasterPrx master() const;
    Korrin::SessionPrx session() const;
    // The router-bound callback adapter, created on the first call; throws
    // Glacier2::SessionNotExistException without a router.
    Ice::ObjectAdapterPtr objectAdapter();
    QString userName() const;
    Korrin::UserPtr currentUser() const;

Q_SIGNALS:
    void disconnected();

public Q_SLOTS:
    void destroy();

private Q_SLOTS:
    void _userChangedSlot(Ice::Long userId);
    void _updateUserSlot(const Korrin::UserPtr& user);

private:
    bool _connected = false;
    Ice::InitializationData _initData;
    ConnectAttemptObserverPtr _attempts;
    QThread* _pollerThread = nullptr;
    SessionPoller* _poller = nullptr;
    QSharedPointer<Korrin::ProxyUserManager> _userManager;
    Ice::ObjectAdapterPtr _adapter;
    Ice::CommunicatorPtr _communicator;
    Korrin::MasterPrx _master;
    Glacier2::RouterPrx _router;
    Korrin::SessionPrx _session;
    QString _userName;
    Ice::Long _userId = 0;
    Korrin::UserPtr _currentUser;
    bool _destroyed = false;
};

} // namespace Korrin

#endif
