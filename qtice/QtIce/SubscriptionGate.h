// Decides, for a server process, which signal forwarders clients may
// subscribe and where their signals are delivered. QIceObject asks the gate
// set here before it keeps a forwarder, and tells it when the forwarder goes.
#ifndef QTICE_SUBSCRIPTIONGATE_H
#define QTICE_SUBSCRIPTIONGATE_H

#include <QtIce/QtIce.h>

#include <Ice/Current.h>

namespace QtIce
{

class SubscriptionGate
{
public:
    virtual ~SubscriptionGate() = default;

    /// The proxy to deliver forwarder's signals to, for a subscription made
    /// by the request current; null refuses it.
    virtual SignalForwarderPrx admit(const SignalForwarderPrx& forwarder, const Ice::Current& current) = 0;
    /// A subscription of an admitted proxy (or of its oneway or fixed
    /// variant) has ended.
    virtual void release(const SignalForwarderPrx& target) = 0;
    /// Whether a subscription admitted for the request current is still
    /// held once it is in the object's table (its client may have gone in
    /// between); one that is not is removed again.
    virtual bool holds(const SignalForwarderPrx& target, const Ice::Current& current) = 0;

    /// The gate of this process; none (every forwarder kept as given) by
    /// default. The gate must outlive its use: unset it before deleting it.
    static void set(SubscriptionGate* gate);
    static SubscriptionGate* current();
};

} // namespace QtIce

#endif
