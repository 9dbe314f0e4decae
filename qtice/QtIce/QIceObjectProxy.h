// Base of every Qt proxy: the client side of signal forwarding.
//
// The proxy registers itself as a QtIce::SignalForwarder servant on the
// callback adapter. While local code holds at least one connection to one
// of its signals, the remote object sends that signal's emissions here;
// they are re-emitted in the proxy's thread (the application's main
// thread) through the method "_forward_" + the received method signature.
// Before that method is invoked, the decoded arguments are checked against
// its parameter types; a payload that does not fit is dropped and logged
// on "qtice".
//
// Qt owns the proxy: hold it in a QSharedPointer with deleteQIceObjectProxy
// as deleter, which drops the remote subscriptions, removes the servant and
// deletes the object once Ice no longer uses it.
#ifndef QTICE_QICEOBJECTPROXY_H
#define QTICE_QICEOBJECTPROXY_H

#include <QtIce/QtIce.h>

#include <Ice/Communicator.h>
#include <Ice/Identity.h>
#include <Ice/InputStream.h>
#include <Ice/ObjectAdapter.h>

#include <QByteArray>
#include <QHash>
#include <QMetaMethod>
#include <QMutex>
#include <QObject>

#include <exception>
#include <memory>

class QIceObjectProxy : public QObject, public virtual QtIce::SignalForwarder
{
    Q_OBJECT

public:
    // Bound applied to a proxy's remote calls when neither the proxy nor
    // the communicator (Ice.Default.InvocationTimeout) sets one.
    static const int DefaultInvocationTimeout = 60000;

    QIceObjectProxy(const QtIce::SignalEmitterPrx& prx, const Ice::ObjectAdapterPtr& adapter);
    ~QIceObjectProxy() override;

    void forward(const std::string& signal, const std::string& method, const QByteArray& arguments,
                 const Ice::Current& current) override;

    Ice::CommunicatorPtr communicator() const;

    // The remote object and the callback adapter this proxy was made with;
    // QIceProxyCast.h builds proxies of derived interfaces from them.
    Ice::ObjectPrx iceObjectProxy() const { return _prx; }
    Ice::ObjectAdapterPtr objectAdapter() const { return _adapter; }
    static std::unique_ptr<Ice::InputStream> createInputStream(const Ice::CommunicatorPtr& communicator,
                                                               const QByteArray& data);

    // Decodes a class-valued signal argument: one encapsulation holding the
    // value and its pending instances. False without a communicator; Ice's
    // unmarshalling errors propagate.
    template<class T>
    bool unmarshalSignalArgument(const QByteArray& data, T& value)
    {
        const Ice::CommunicatorPtr c = communicator();
        if(!c)
        {
            return false;
        }
        std::unique_ptr<Ice::InputStream> in = createInputStream(c, data);
        in->startEncapsulation();
        in->read(value);
        in->readPendingValues();
        in->endEncapsulation();
        return true;
    }

    // What the generated forwarder methods call: unmarshalSignalArgument()
    // with every failure, an unmarshalling error included, turned into the
    // critical "qtice" line and false. Ice itself throws a standard
    // exception for some malformed values (std::length_error from a slice
    // it skips), so those are failures too.
    template<class T>
    bool decodeSignalArgument(const QByteArray& data, T& value, const char* typeName, const char* signalName)
    {
        try
        {
            if(unmarshalSignalArgument(data, value))
            {
                return true;
            }
        }
        catch(const std::exception&)
        {
        }
        reportUndecodableArgument(typeName, signalName);
        return false;
    }

    // The typed proxy with an invocation timeout: its own, the
    // communicator's default, or DefaultInvocationTimeout when both are
    // unbounded.
    template<class P>
    static P withInvocationTimeout(const P& prx)
    {
        if(prx && prx->ice_getInvocationTimeout() == -1)
        {
            return prx->ice_invocationTimeout(DefaultInvocationTimeout);
        }
        return prx;
    }

Q_SIGNALS:
    void removedFromAdapter();

protected:
    void timerEvent(QTimerEvent* event) override;
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private Q_SLOTS:
    void _startDeletionTimer();

private:
    struct Subscription
    {
        QMetaMethod signal;
        bool active = false;
        quint64 generation = 0;
    };

    static void reportUndecodableArgument(const char* typeName, const char* signalName);
    void _sendConnect(const QByteArray& signature);
    void _sendDisconnect(const QByteArray& signature);
    void _dropUnusedSubscription(const QByteArray& signature);
    void _dropAllSubscriptions();

    Ice::Identity _identity;
    QtIce::SignalEmitterPrx _prx;
    Ice::ObjectAdapterPtr _adapter;

    QMutex _subscriptionLock;
    QHash<QByteArray, Subscription> _subscriptions;
    int _deletionTimer = 0;

    friend void deleteQIceObjectProxy(QIceObjectProxy* proxy);
};

// Deleter for every QSharedPointer that owns a Qt proxy.
void deleteQIceObjectProxy(QIceObjectProxy* proxy);

#endif
