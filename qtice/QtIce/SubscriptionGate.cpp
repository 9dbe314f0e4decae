/*
 * One atomic pointer holds the process's gate: set() publishes it, current() reads it, neither
 * owns it.
 */
#include <QtIce/SubscriptionGate.h>

#include <QAtomicPointer>

namespace
{
QAtomicPointer<QtIce::SubscriptionGate> processGate;
} // namespace

void QtIce::SubscriptionGate::set(SubscriptionGate* gate)
{
    processGate.storeRelease(gate);
}

QtIce::SubscriptionGate* QtIce::SubscriptionGate::current()
{
    return processGate.loadAcquire();
}
