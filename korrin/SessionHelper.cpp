#include <korrin/SessionHelper.h>
#include <korrin/ConnectAttemptObserver.h>
#include <korrin/ConnectException.h>
#include <korrin/Instance.h>
#include <korrin/SessionPoller.h>

#include <QtIce/QIceObjectProxy.h>

#include <Glacier2/PermissionsVerifier.h>
#include <Glacier2/Session.h>

#include <QEventLoop>
#include <QFutureWatcher>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

namespace Korrin
{

SessionHelper::SessionHelper(const Ice::InitializationData& initData) :
    _initData(initData)
{
    // A private copy: the caller's property set is not changed.
    _initData.properties = initData.properties ? initData.properties->clone() : Ice::createProperties();
    if(_initData.properties->getProperty("Ice.Default.InvocationTimeout").empty())
    {
        _initData.properties->setProperty("Ice.Default.InvocationTimeout",
                                          std::to_string(QIceObjectProxy::DefaultInvocationTimeout));
    }
    // Access rights refer to their parent and their children; Ice 3.7 refuses
    // such cyclic class graphs unless told to accept them, and frees a
    // received one only when told to collect it once nothing outside holds it.
    _initData.properties->setProperty("Ice.AcceptClassCycles", "1");
    _initData.properties->setProperty("Ice.CollectObjects", "1");
    // Sees the connection attempts, for a login failure that Ice's own
    // exception does not tell (createSessionTask).
    _attempts = new ConnectAttemptObserver;
    if(!_initData.observer)
    {
        _initData.observer = _attempts;
    }
    _pollerThread = new QThread(this);
}

SessionHelper::~SessionHelper()
{
    if(!_destroyed)
    {
        try
        {
            destroy();
        }
        catch(...)
        {
            // The router refused to end the session in an unexpected way; the
            // connection still goes with the communicator below.
        }
    }
    if(_communicator)
    {
        try
        {
            _communicator->destroy();
        }
        catch(...)
        {
        }
        _communicator = 0;
    }
    _pollerThread->quit();
    _pollerThread->wait();
}

void SessionHelper::openSession(const QString& user, const QString& password)
{
    if(_communicator)
    {
        try
        {
            _communicator->destroy();
        }
        catch(...)
        {
        }
    }
    _communicator = Ice::initialize(_initData);

    const Glacier2::RouterPrx router = Glacier2::RouterPrx::uncheckedCast(_communicator->getDefaultRouter());

    QEventLoop loop;
    QFutureWatcher<Korrin::SessionPrx> watcher;
    connect(&watcher, &QFutureWatcher<Korrin::SessionPrx>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run(this, &SessionHelper::createSessionTask, router, user, password));
    if(!watcher.isFinished())
    {
        loop.exec();
    }
    _session = watcher.future().result();

    const Ice::ImplicitContextPtr context = _communicator->getImplicitContext();
    if(!context || !_session)
    {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    context->put("auth", _session->ice_getIdentity().name);

    _router = router;
    _connected = true;

    _master = _session->getMaster();
    _userName = user;
    _userId = _session->getInfo().userId;

    const Ice::ObjectAdapterPtr adapter = objectAdapter();
    _userManager.reset(new Korrin::ProxyUserManager(_master->getUserManager(), adapter), deleteQIceObjectProxy);
    connect(_userManager.data(), &Korrin::ProxyUserManager::userChanged, this, &SessionHelper::_userChangedSlot);
    _currentUser = _userManager->getUser(_userId);

    _poller = new SessionPoller(_router);
    _poller->moveToThread(_pollerThread);
    connect(_pollerThread, &QThread::started, _poller, &SessionPoller::_start);
    connect(_poller, &SessionPoller::disconnected, this, &SessionHelper::destroy);
    _pollerThread->start(QThread::InheritPriority);

    if(Instance* instance = Instance::instance())
    {
        connect(instance, &Instance::connectionExceptionCaught, this, &SessionHelper::destroy);
    }
}

Korrin::SessionPrx SessionHelper::createSessionTask(const Glacier2::RouterPrx& router, const QString& user,
                                                    const QString& password)
{
    QString text;
    try
    {
        if(!router)
        {
            throw IceUtil::NullHandleException(__FILE__, __LINE__);
        }
        // The connection first: a server that takes it and drops it during
        // the TLS handshake is not reported as the refusal or the lost
        // connection that Ice ends with once it has tried again.
        _attempts->reset();
        try
        {
            router->ice_getConnection();
        }
        catch(const Ice::LocalException&)
        {
            if(_attempts->tlsHandshakeDropped())
            {
                throw ConnectException(
                    tr("Connection failed: the server closed the connection during the TLS handshake"));
            }
            throw;
        }
        const Glacier2::SessionPrx session =
            router->createSession(user.toUtf8().toStdString(), password.toUtf8().toStdString());
        return Korrin::SessionPrx::checkedCast(session);
    }
    catch(const ConnectException&)
    {
        throw;
    }
    catch(const Ice::ConnectionRefusedException&)
    {
        text = tr("Connection refused");
    }
    catch(const Ice::ConnectFailedException&)
    {
        text = tr("Connection failed");
    }
    catch(const Ice::DNSException&)
    {
        text = tr("Connection failed, DNS exception");
    }
    catch(const Glacier2::PermissionDeniedException& ex)
    {
        text = tr("Permission denied: %1").arg(QString::fromUtf8(ex.reason.c_str()));
    }
    catch(const Glacier2::CannotCreateSessionException& ex)
    {
        text = tr("Cannot create session: %1").arg(QString::fromUtf8(ex.reason.c_str()));
    }
    catch(const Ice::TimeoutException&)
    {
        text = tr("Connection timeout");
    }
    catch(const Ice::SecurityException& ex)
    {
        // The TLS handshake failed: the server's certificate is not from a
        // trusted authority or does not name the host. Its reason says which.
        QString reason = QString::fromUtf8(ex.reason.c_str()).simplified();
        if(reason.startsWith(QLatin1String("IceSSL: ")))
        {
            reason.remove(0, 8);
        }
        text = tr("Secure connection refused: %1").arg(reason);
    }
    catch(const std::exception& ex)
    {
        text = tr("Unknown connection error: %1").arg(QString::fromLocal8Bit(ex.what()));
    }
    catch(...)
    {
        // Whatever it was, the login must end with a reason, never hang.
        text = tr("Unknown connection error: %1").arg(QStringLiteral("unknown exception"));
    }
    throw ConnectException(text);
}

bool SessionHelper::isConnected() const
{
    return _connected;
}

const Ice::CommunicatorPtr& SessionHelper::communicator() const
{
    return _communicator;
}

Korrin::MasterPrx SessionHelper::master() const
{
    if(!_session)
    {
        throw Glacier2::SessionNotExistException();
    }
    return _master;
}

Korrin::SessionPrx SessionHelper::session() const
{
    if(!_session)
    {
        throw Glacier2::SessionNotExistException();
    }
    return _session;
}

Ice::ObjectAdapterPtr SessionHelper::objectAdapter()
{
    if(!_router)
    {
        throw Glacier2::SessionNotExistException();
    }
    if(_adapter)
    {
        return _adapter;
    }
    if(!_communicator)
    {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    _adapter = _communicator->createObjectAdapterWithRouter("", _router);
    _adapter->activate();
    return _adapter;
}

QString SessionHelper::userName() const
{
    return _userName;
}

Korrin::UserPtr SessionHelper::currentUser() const
{
    return _currentUser;
}

void SessionHelper::destroy()
{
    {
        QSharedPointer<Korrin::ProxyUserManager> userManager;
        userManager.swap(_userManager);
    }

    Q_EMIT disconnected();

    if(_poller)
    {
        // A refresh already under way fails once the communicator is gone;
        // that late failure must not run destroy() once more.
        disconnect(_poller, nullptr, this, nullptr);
        _poller->deleteLater();
        _poller = nullptr;
        _pollerThread->quit();
    }

    _session = 0;

    if(_router)
    {
        try
        {
            _router->destroySession();
            _router = 0;
        }
        catch(const Glacier2::SessionNotExistException&)
        {
        }
        catch(const IceUtil::NullHandleException&)
        {
        }
        catch(const Ice::ConnectionRefusedException&)
        {
        }
        catch(const Ice::ConnectionLostException&)
        {
        }
        catch(const Ice::ConnectFailedException&)
        {
        }
        catch(const Ice::CommunicatorDestroyedException&)
        {
            // A second destroy(): the connection went with the first one.
        }
    }

    _connected = false;
    if(_communicator)
    {
        try
        {
            _communicator->destroy();
        }
        catch(...)
        {
        }
        _communicator = 0;
    }
    _destroyed = true;
}

void SessionHelper::_userChangedSlot(Ice::Long userId)
{
    if(userId != _userId || !_userManager)
    {
        return;
    }
    _userManager->begin_getUser(userId, this, &SessionHelper::_updateUserSlot);
}

void SessionHelper::_updateUserSlot(const Korrin::UserPtr& user)
{
    if(user != _currentUser)
    {
        _currentUser = user;
    }
}

} // namespace Korrin
