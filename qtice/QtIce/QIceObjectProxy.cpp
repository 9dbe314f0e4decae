#include <QtIce/QIceObjectProxy.h>
#include <QtIce/QtIceLogging.h>
#include <QtIce/QtIceMetaTypes.h>
#include <QtIce/SignalPayload.h>

#include <Glacier2/Router.h>
#include <Ice/Ice.h>

#include <QCoreApplication>
#include <QMutexLocker>
#include <QSet>
#include <QThread>
#include <QTimerEvent>

#include <cstring>

namespace
{

struct ProxyStartupRegistration
{
    ProxyStartupRegistration() { QtIce::QtIceMetaTypes::registerAll(); }
};
const ProxyStartupRegistration proxyStartupRegistration;

// Methods take at most this many forwarded arguments.
const int MaxForwardedArguments = 10;

bool is64BitInteger(int type)
{
    return type == QMetaType::LongLong || (type == QMetaType::Long && sizeof(long) == 8);
}

// The argument as the parameter type wants it, or false when it does not
// fit. Only the two spellings of a 64-bit integer are interchangeable.
bool fitArgument(QVariant& value, int parameterType)
{
    if(parameterType == QMetaType::UnknownType)
    {
        return false;
    }
    if(value.userType() == parameterType)
    {
        return true;
    }
    return is64BitInteger(parameterType) && is64BitInteger(value.userType()) && value.convert(parameterType);
}

// Proxies handed to deleteQIceObjectProxy and not deleted yet. Deletion
// waits for Ice to let go of the servant, checked once a second, so a
// program that ends soon after releasing proxies still holds them when its
// application object goes; those Ice no longer uses go with it.
struct PendingDeletions
{
    QMutex lock;
    QSet<QIceObjectProxy*> proxies;
    bool routineAdded = false;
};

PendingDeletions& pendingDeletions()
{
    static PendingDeletions pending;
    return pending;
}

void deletePendingProxies()
{
    PendingDeletions& pending = pendingDeletions();
    QSet<QIceObjectProxy*> proxies;
    {
        QMutexLocker locker(&pending.lock);
        proxies.swap(pending.proxies);
        pending.routineAdded = false;
    }
    for(QIceObjectProxy* proxy : qAsConst(proxies))
    {
        if(proxy->__getRef() == 0)
        {
            delete proxy;
        }
    }
}

} // namespace

QIceObjectProxy::QIceObjectProxy(const QtIce::SignalEmitterPrx& prx, const Ice::ObjectAdapterPtr& adapter) :
    QObject(nullptr),
    _prx(prx),
    _adapter(adapter)
{
    // Qt owns this object; Ice's count only tells when Ice is done with it.
    __setNoDelete(true);
    if(!_prx || !_adapter)
    {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    if(QCoreApplication::instance())
    {
        moveToThread(QCoreApplication::instance()->thread());
    }
    _identity.name = Ice::generateUUID();
    const Ice::RouterPrx router = _adapter->getCommunicator()->getDefaultRouter();
    if(router)
    {
        _identity.category = withInvocationTimeout(Glacier2::RouterPrx::uncheckedCast(router))->getCategoryForClient();
    }
    _adapter->add(this, _identity);
    try
    {
        const Ice::ConnectionPtr connection = _prx->ice_getConnection();
        if(connection)
        {
            connection->setAdapter(_adapter);
        }
    }
    catch(const Ice::CollocationOptimizationException&)
    {
    }
    catch(...)
    {
        _adapter->remove(_identity);
        throw;
    }
}

QIceObjectProxy::~QIceObjectProxy()
{
    PendingDeletions& pending = pendingDeletions();
    QMutexLocker locker(&pending.lock);
    pending.proxies.remove(this);
}

Ice::CommunicatorPtr QIceObjectProxy::communicator() const
{
    return _adapter ? _adapter->getCommunicator() : Ice::CommunicatorPtr();
}

std::unique_ptr<Ice::InputStream> QIceObjectProxy::createInputStream(const Ice::CommunicatorPtr& communicator,
                                                                     const QByteArray& data)
{
    // The stream gets its own copy: constructed from a vector, an Ice
    // input stream would only borrow the vector's bytes.
    std::unique_ptr<Ice::InputStream> in(new Ice::InputStream(communicator));
    in->b.resize(static_cast<size_t>(data.size()));
    if(!data.isEmpty())
    {
        std::memcpy(in->b.begin(), data.constData(), static_cast<size_t>(data.size()));
    }
    in->i = in->b.begin();
    return in;
}

void QIceObjectProxy::reportUndecodableArgument(const char* typeName, const char* signalName)
{
    qCCritical(lcQtIce) << QObject::tr("Unable to deserialize signal argument of type '%1'. Could not emit signal '%2'")
                               .arg(QString::fromUtf8(typeName), QString::fromUtf8(signalName));
}

void QIceObjectProxy::forward(const std::string& signal, const std::string& method, const QByteArray& arguments,
                              const Ice::Current&)
{
    QVariantList values;
    if(!QtIce::SignalPayload::decode(arguments, &values))
    {
        qCWarning(lcQtIce, "error deserializing signal \"%s\" arguments", signal.c_str());
        return;
    }

    // Looked up by the text as received: only "_forward_" methods can be
    // reached from the wire.
    const QByteArray name = QByteArray("_forward_") + QByteArray(method.data(), static_cast<int>(method.size()));
    const QMetaObject* meta = metaObject();
    const int index = meta->indexOfMethod(name.constData());
    if(index < 0)
    {
        return;
    }
    const QMetaMethod receiver = meta->method(index);
    const int count = receiver.parameterCount();
    if(count > MaxForwardedArguments || values.size() < count)
    {
        qCWarning(lcQtIce, "dropped signal \"%s\": %d arguments for %s", signal.c_str(), values.size(), name.constData());
        return;
    }
    QGenericArgument args[MaxForwardedArguments];
    for(int i = 0; i < count; ++i)
    {
        const int type = receiver.parameterType(i);
        QVariant& value = values[i];
        if(!fitArgument(value, type))
        {
            qCWarning(lcQtIce, "dropped signal \"%s\": argument %d is a %s, %s expects %s", signal.c_str(), i + 1,
                      value.typeName() ? value.typeName() : "invalid value", name.constData(),
                      receiver.parameterTypes().at(i).constData());
            return;
        }
        args[i] = QGenericArgument(QMetaType::typeName(type), value.constData());
    }
    receiver.invoke(this, Qt::QueuedConnection, args[0], args[1], args[2], args[3], args[4], args[5], args[6],
                    args[7], args[8], args[9]);
}

void QIceObjectProxy::_sendConnect(const QByteArray& signature)
{
    const QtIce::SignalEmitterPrx oneway = _prx->ice_oneway();
    const QtIce::SignalForwarderPrx forwarder = QtIce::SignalForwarderPrx::uncheckedCast(_adapter->createProxy(_identity));
    oneway->connect(forwarder, signature.toStdString());
}

void QIceObjectProxy::_sendDisconnect(const QByteArray& signature)
{
    const QtIce::SignalEmitterPrx oneway = _prx->ice_oneway();
    const QtIce::SignalForwarderPrx forwarder = QtIce::SignalForwarderPrx::uncheckedCast(_adapter->createProxy(_identity));
    oneway->begin_disconnect(forwarder, signature.toStdString());
}

void QIceObjectProxy::connectNotify(const QMetaMethod& signal)
{
    // No QObject function may be called from here (Qt may hold its own
    // locks), hence the table of our own.
    if(signal == QMetaMethod::fromSignal(&QIceObjectProxy::removedFromAdapter))
    {
        return;
    }
    const QByteArray signature = signal.methodSignature();
    QMutexLocker locker(&_subscriptionLock);
    Subscription& subscription = _subscriptions[signature];
    subscription.signal = signal;
    ++subscription.generation;
    // Every local connection subscribes; the emitter keeps one subscription
    // per forwarder and signal, so repeating it is harmless. Only the last
    // local receiver's going ends it (see disconnectNotify).
    try
    {
        _sendConnect(signature);
        subscription.active = true;
    }
    catch(const Ice::Exception& ex)
    {
        qCWarning(lcQtIce) << "QIceObjectProxy::connectNotify() _prx->connect() failed:" << ex.what();
    }
}

void QIceObjectProxy::disconnectNotify(const QMetaMethod& signal)
{
    if(!signal.isValid())
    {
        // Every connection went at once.
        _dropAllSubscriptions();
        return;
    }
    QMutexLocker locker(&_subscriptionLock);
    const QByteArray signature = signal.methodSignature();
    if(!_subscriptions.value(signature).active)
    {
        return;
    }
    // Whether a receiver is left can only be asked outside this call: the
    // subscription goes, in the proxy's thread, once the last one has gone.
    QMetaObject::invokeMethod(this, [this, signature] { _dropUnusedSubscription(signature); }, Qt::QueuedConnection);
}

void QIceObjectProxy::_dropAllSubscriptions()
{
    QMutexLocker locker(&_subscriptionLock);
    bool any = false;
    for(const Subscription& s : qAsConst(_subscriptions))
    {
        any = any || s.active;
    }
    _subscriptions.clear();
    if(any)
    {
        try
        {
            _sendDisconnect(QByteArray());
        }
        catch(const Ice::Exception& ex)
        {
            qCWarning(lcQtIce) << "QIceObjectProxy::disconnectNotify() _prx->disconnect() failed:" << ex.what();
        }
    }
}

void QIceObjectProxy::_dropUnusedSubscription(const QByteArray& signature)
{
    QMetaMethod signal;
    quint64 generation = 0;
    {
        QMutexLocker locker(&_subscriptionLock);
        const QHash<QByteArray, Subscription>::const_iterator p = _subscriptions.constFind(signature);
        if(p == _subscriptions.constEnd() || !p->active)
        {
            return;
        }
        signal = p->signal;
        generation = p->generation;
    }
    if(isSignalConnected(signal))
    {
        return;
    }
    QMutexLocker locker(&_subscriptionLock);
    const QHash<QByteArray, Subscription>::iterator p = _subscriptions.find(signature);
    if(p == _subscriptions.end() || !p->active || p->generation != generation)
    {
        return; // connected again meanwhile
    }
    _subscriptions.erase(p);
    try
    {
        _sendDisconnect(signature);
    }
    catch(const Ice::Exception& ex)
    {
        qCWarning(lcQtIce) << "QIceObjectProxy::disconnectNotify() _prx->disconnect() failed:" << ex.what();
    }
}

void QIceObjectProxy::_startDeletionTimer()
{
    if(_deletionTimer == 0)
    {
        _deletionTimer = startTimer(1000, Qt::CoarseTimer);
    }
}

void QIceObjectProxy::timerEvent(QTimerEvent* event)
{
    if(event->timerId() != _deletionTimer)
    {
        QObject::timerEvent(event);
        return;
    }
    if(__getRef() == 0)
    {
        Q_EMIT removedFromAdapter();
    }
}

void deleteQIceObjectProxy(QIceObjectProxy* proxy)
{
    if(!proxy)
    {
        return;
    }
    proxy->disconnect();
    // Qt reports a receiver that went with its object before the
    // connection is gone; whatever is still subscribed goes here.
    proxy->_dropAllSubscriptions();
    try
    {
        proxy->_adapter->remove(proxy->_identity);
    }
    catch(const Ice::Exception& ex)
    {
        // Adapter already deactivated or destroyed: Ice has let go of the
        // servant or will on destruction; deletion still waits for that.
        qCWarning(lcQtIce) << "deleteQIceObjectProxy: removal from the adapter failed:" << ex.what();
    }
    {
        PendingDeletions& pending = pendingDeletions();
        QMutexLocker locker(&pending.lock);
        pending.proxies.insert(proxy);
        if(!pending.routineAdded && QCoreApplication::instance())
        {
            pending.routineAdded = true;
            qAddPostRoutine(deletePendingProxies);
        }
    }
    QObject::connect(proxy, &QIceObjectProxy::removedFromAdapter, proxy, &QObject::deleteLater);
    QMetaObject::invokeMethod(proxy, "_startDeletionTimer", Qt::QueuedConnection);
}
