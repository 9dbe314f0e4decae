/*
 * Keeps a table of signal signatures and oneway forwarders per object and sends emissions through
 * it asynchronously. forwardSignal() copies its targets out of the table connect() fills; a failed
 * send, whether raised at once or in _forwardCompleted(), ends in _dropForwarder(). An entry
 * stands for one admission at the subscription gate, given back through releaseAtGate() once the
 * locks are dropped. A process-wide set of live objects serves dropForwarders() and
 * subscriptionCount(); its mutex is taken before an object's _lock. Deletion runs from
 * requestDeletion() over the adapter to a timer that waits for Ice's count to reach zero.
 */
#include <QtIce/QIceObject.h>
#include <QtIce/QtIceLogging.h>
#include <QtIce/QtIceMetaTypes.h>
#include <QtIce/SignalPayload.h>
#include <QtIce/SubscriptionGate.h>

#include <Ice/Ice.h>

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QReadLocker>
#include <QSet>
#include <QThread>
#include <QTimerEvent>
#include <QWriteLocker>

#include <cstdio>
#include <set>

namespace
{

QReadWriteLock& communicatorLock()
{
    static QReadWriteLock lock;
    return lock;
}

// Hands out the bare static, so callers must hold communicatorLock().
Ice::CommunicatorPtr& storedCommunicator()
{
    static Ice::CommunicatorPtr communicator;
    return communicator;
}

// Ended subscriptions no longer count at the process's gate.
void releaseAtGate(const QList<QtIce::SignalForwarderPrx>& targets)
{
    QtIce::SubscriptionGate* gate = QtIce::SubscriptionGate::current();
    // Without a gate connect() admits forwarders uncounted, so there is nothing to give back.
    if(!gate)
    {
        return;
    }
    for(const QtIce::SignalForwarderPrx& target : targets)
    {
        gate->release(target);
    }
}

// Every live object, for the subscriptions that end with a session.
struct LiveObjects
{
    QMutex mutex;
    QSet<QIceObject*> objects;
};

// Never destroyed: objects may still go while the process's statics do.
LiveObjects& liveObjects()
{
    static LiveObjects* const live = new LiveObjects;
    return *live;
}

struct StartupRegistration
{
    StartupRegistration() { QtIce::QtIceMetaTypes::registerAll(); }
};
const StartupRegistration startupRegistration;

} // namespace

void QtIce::setCommunicator(const Ice::CommunicatorPtr& communicator)
{
    QWriteLocker locker(&communicatorLock());
    if(storedCommunicator() != communicator)
    {
        storedCommunicator() = communicator;
    }
}

Ice::CommunicatorPtr QtIce::communicator()
{
    // The handle is copied out before the lock goes, so the caller keeps its communicator even if
    // another is set meanwhile.
    QReadLocker locker(&communicatorLock());
    return storedCommunicator();
}

QIceObject::QIceObject(QObject* parent) :
    QObject(parent)
{
    // Qt owns this object; Ice's count only tells when Ice is done with it.
    __setNoDelete(true);
    // Qt does not move an object that has a parent. A parentless one may be created in a thread
    // without an event loop, where its timer and deleteLater() would not run.
    if(QCoreApplication::instance() && !parent)
    {
        moveToThread(QCoreApplication::instance()->thread());
    }
    QObject::connect(this, &QIceObject::requestDeletion, this, &QIceObject::_removeFromAdapter);
    QObject::connect(this, &QIceObject::removedFromAdapter, this, &QObject::deleteLater);
    QMutexLocker locker(&liveObjects().mutex);
    liveObjects().objects.insert(this);
}

QIceObject::~QIceObject()
{
    {
        // Leaves the live set before the table is destroyed, and waits here while dropForwarders()
        // is searching. The scope frees the mutex before the gate is called.
        QMutexLocker locker(&liveObjects().mutex);
        liveObjects().objects.remove(this);
    }
    releaseAtGate(_forwarders.values());
}

void QIceObject::dropForwarders(const QList<QtIce::SignalForwarderPrx>& forwarders)
{
    if(forwarders.isEmpty())
    {
        return;
    }
    std::set<QtIce::SignalForwarderPrx> stored;
    for(const QtIce::SignalForwarderPrx& forwarder : forwarders)
    {
        if(forwarder)
        {
            // Proxy comparison includes the invocation mode: a twoway proxy would not match the
            // oneway one that connect() stored.
            stored.insert(forwarder->ice_oneway());
        }
    }
    QList<QtIce::SignalForwarderPrx> removed;
    {
        // Held throughout: no object leaves its destructor while its table
        // is searched here.
        QMutexLocker locker(&liveObjects().mutex);
        for(QIceObject* object : qAsConst(liveObjects().objects))
        {
            removed.append(object->_removeForwarders(stored));
        }
    }
    releaseAtGate(removed);
}

int QIceObject::subscriptionCount()
{
    int count = 0;
    QMutexLocker locker(&liveObjects().mutex);
    for(QIceObject* object : qAsConst(liveObjects().objects))
    {
        // Tables are locked one after the other, so the sum is no snapshot of a single moment.
        QReadLocker objectLocker(&object->_lock);
        count += object->_forwarders.size();
    }
    return count;
}

QList<QtIce::SignalForwarderPrx> QIceObject::_removeForwarders(const std::set<QtIce::SignalForwarderPrx>& forwarders)
{
    QList<QtIce::SignalForwarderPrx> removed;
    QWriteLocker locker(&_lock);
    for(QMultiHash<QByteArray, QtIce::SignalForwarderPrx>::iterator p = _forwarders.begin(); p != _forwarders.end();)
    {
        if(forwarders.count(p.value()) != 0)
        {
            // A forwarder subscribed to three signals is listed three times, which gives its three
            // admissions back.
            removed.append(p.value());
            p = _forwarders.erase(p);
        }
        else
        {
            ++p;
        }
    }
    return removed;
}

void QIceObject::connect(const QtIce::SignalForwarderPrx& forwarder, const std::string& signal, const Ice::Current& current)
{
    qCDebug(lcQtIce) << "QIceObject::connect" << signal.c_str();
    const QByteArray key(signal.data(), static_cast<int>(signal.size()));
    if(!forwarder)
    {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    QtIce::SignalForwarderPrx target = forwarder;
    // Asked outside the table's lock: the gate keeps locks of its own.
    QtIce::SubscriptionGate* gate = QtIce::SubscriptionGate::current();
    if(gate)
    {
        // The gate may return another proxy than it was given, so only target is used from here
        // on. A refusal is logged here, and the client's call still returns normally.
        target = gate->admit(forwarder, current);
        if(!target)
        {
            qCWarning(lcQtIce) << "QIceObject::connect: subscription refused for" << signal.c_str();
            return;
        }
    }
    if(target->ice_getEndpoints().empty())
    {
        // A proxy without endpoints can only be reached over the connection its request came in
        // on. When there is none, as in a collocated call, the admission is given back before the
        // throw.
        if(!current.con)
        {
            releaseAtGate({ target });
            throw IceUtil::NullHandleException(__FILE__, __LINE__);
        }
        target = target->ice_fixed(current.con);
    }
    // The table holds oneway proxies only; the duplicate check below and the later removals by
    // proxy rely on that.
    target = target->ice_oneway();
    bool known = false;
    {
        QWriteLocker locker(&_lock);
        // Entries with equal keys are adjacent, so the walk stops at the first other key. A
        // repeated connect finds its entry here and returns the extra admission below.
        for(QMultiHash<QByteArray, QtIce::SignalForwarderPrx>::const_iterator p = _forwarders.constFind(key);
            p != _forwarders.constEnd() && p.key() == key; ++p)
        {
            if(p.value() == target)
            {
                known = true;
                break;
            }
        }
        if(!known)
        {
            _forwarders.insert(key, target);
        }
    }
    if(known)
    {
        releaseAtGate({ target });
    }
    else if(gate && !gate->holds(target, current))
    {
        // A subscription ended between admit() and the insert had no entry yet for
        // dropForwarders() to find. Asking the gate again after the insert catches that; nothing
        // is released, as the gate no longer holds it.
        QWriteLocker locker(&_lock);
        _forwarders.remove(key, target);
    }
}

void QIceObject::disconnect(const QtIce::SignalForwarderPrx& forwarder, const std::string& signal, const Ice::Current&)
{
    qCDebug(lcQtIce) << "QIceObject::disconnect" << signal.c_str();
    const QByteArray key(signal.data(), static_cast<int>(signal.size()));
    if(!forwarder)
    {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    const Ice::Identity identity = forwarder->ice_getIdentity();
    QList<QtIce::SignalForwarderPrx> removed;
    {
        QWriteLocker locker(&_lock);
        for(QMultiHash<QByteArray, QtIce::SignalForwarderPrx>::iterator p = _forwarders.begin(); p != _forwarders.end();)
        {
            // An empty signal matches every key, hence the walk over the whole table. Identities
            // are compared because the stored proxy may differ from the client's in mode,
            // connection or endpoints.
            if((key.isEmpty() || p.key() == key) && p.value()->ice_getIdentity() == identity)
            {
                removed.append(p.value());
                p = _forwarders.erase(p);
            }
            else
            {
                ++p;
            }
        }
    }
    releaseAtGate(removed);
}

void QIceObject::forwardSignal(const char* signal, const char* method, const QVariantList& arguments)
{
    QList<QtIce::SignalForwarderPrx> targets;
    {
        QReadLocker locker(&_lock);
        // Copied so that sending happens unlocked: _dropForwarder() takes the write lock, which
        // would deadlock under this read lock.
        targets = _forwarders.values(QByteArray(signal));
    }
    if(targets.isEmpty())
    {
        return;
    }
    QByteArray payload;
    if(!QtIce::SignalPayload::encode(arguments, &payload))
    {
        printError(QStringLiteral("error serializing signal \"%1\" arguments").arg(QString::fromUtf8(signal)));
        return;
    }
    const std::string signalName(signal);
    const std::string methodName(method);
    // The handle raises Ice's count until the sends have completed, which also holds back the
    // deletion in timerEvent().
    const Ice::CallbackPtr completion = Ice::newCallback(QIceObjectPtr(this), &QIceObject::_forwardCompleted);
    for(const QtIce::SignalForwarderPrx& target : targets)
    {
        try
        {
            target->begin_forward(signalName, methodName, payload, completion);
        }
        catch(const Ice::Exception& ex)
        {
            // One broken forwarder never keeps the emission from the others.
            _dropForwarder(target, ex);
        }
    }
}

void QIceObject::_forwardCompleted(const Ice::AsyncResultPtr& result)
{
    // This is the proxy begin_forward() was called on, so it equals the stored entry. The
    // unchecked cast makes no remote call.
    const QtIce::SignalForwarderPrx target = QtIce::SignalForwarderPrx::uncheckedCast(result->getProxy());
    try
    {
        target->end_forward(result);
    }
    catch(const Ice::Exception& ex)
    {
        _dropForwarder(target, ex);
    }
}

void QIceObject::_dropForwarder(const QtIce::SignalForwarderPrx& forwarder, const Ice::Exception& reason)
{
    QList<QtIce::SignalForwarderPrx> removed;
    {
        QWriteLocker locker(&_lock);
        for(QMultiHash<QByteArray, QtIce::SignalForwarderPrx>::iterator p = _forwarders.begin(); p != _forwarders.end();)
        {
            // Matches under any signal, so one failed send ends all subscriptions of this proxy on
            // this object.
            if(p.value() == forwarder)
            {
                removed.append(p.value());
                p = _forwarders.erase(p);
            }
            else
            {
                ++p;
            }
        }
    }
    releaseAtGate(removed);
    // Emissions already under way may fail once more: only the first
    // failure finds the forwarder still subscribed.
    if(!removed.isEmpty())
    {
        qCWarning(lcQtIce) << "dropping a signal forwarder that failed:" << reason.what();
    }
}

Ice::CommunicatorPtr QIceObject::communicator()
{
    return QtIce::communicator();
}

std::unique_ptr<Ice::OutputStream> QIceObject::createOutputStream(const Ice::CommunicatorPtr& communicator)
{
    return std::unique_ptr<Ice::OutputStream>(new Ice::OutputStream(communicator));
}

void QIceObject::printError(const QString& text)
{
    // Text and line end go out in a single write, past Qt's message handler.
    const QByteArray line = text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
}

void QIceObject::_removeFromAdapter(Ice::ObjectAdapterPtr adapter, Ice::Identity identity)
{
    try
    {
        if(!adapter)
        {
            // Thrown inside the try so that a null adapter is logged like a failed removal; either
            // way no timer starts and no deletion follows.
            throw IceUtil::NullHandleException(__FILE__, __LINE__);
        }
        adapter->remove(identity);
    }
    catch(const Ice::Exception& ex)
    {
        // Raised in a slot it would escape into the event loop.
        qCWarning(lcQtIce) << "QIceObject: removal from the adapter failed:" << ex.what();
        return;
    }
    if(_deletionTimer == 0)
    {
        _deletionTimer = startTimer(1000, Qt::CoarseTimer);
    }
}

void QIceObject::timerEvent(QTimerEvent* event)
{
    if(event->timerId() != _deletionTimer)
    {
        QObject::timerEvent(event);
        return;
    }
    // Zero means that the adapter, running requests and pending sends have let go. With a request
    // that runs 2.5 seconds more, the ticks at about 1 and 2 seconds do nothing and the one at 3
    // leads to deleteLater().
    if(__getRef() == 0)
    {
        Q_EMIT removedFromAdapter();
    }
}
