/*
 * Screens each remote subscription and keeps the books on it. admit() finds the calling session,
 * checks its account, rewrites the forwarder's address and records it in _owners and _counts;
 * release() takes one such record back, and sessionEnded() takes back all of a session's at once.
 * A null proxy from admit() means refusal. _mutex guards the shared fields, and it is let go
 * before the calls that look up sessions or drop forwarders.
 */
#include "ForwarderGate.h"

#include "SessionManagerI.h"

#include <korrin/Logging.h>

#include <QtIce/QIceObject.h>

#include <Glacier2/Session.h>
#include <Ice/Communicator.h>
#include <Ice/Locator.h>
#include <Ice/Router.h>

namespace Korrin
{

// Starts the books over: a target admitted earlier is no longer held, and releasing it finds no
// record.
void ForwarderGate::configure(SessionManagerI* sessions, int maxPerSession)
{
    QMutexLocker locker(&_mutex);
    _sessions = sessions;
    _maxPerSession = maxPerSession;
    _counts.clear();
    _owners.clear();
}

QtIce::SignalForwarderPrx ForwarderGate::admit(const QtIce::SignalForwarderPrx& forwarder, const Ice::Current& current)
{
    if (!SessionManagerI::isClientRequest(current)) {
        return forwarder;
    }
    SessionManagerI* sessions = nullptr;
    {
        // Only the pointer is copied under the lock, so the session lookups below run without
        // _mutex.
        QMutexLocker locker(&_mutex);
        sessions = _sessions;
    }
    const QString sessionId = sessions ? sessions->sessionIdFromCurrent(current) : QString();
    Glacier2::SessionControlPrx control;
    if (!sessionId.isEmpty()) {
        control = sessions->sessionControl(sessionId);
    }
    if (!control) {
        qCWarning(lcKorrinSession) << "subscription refused: no router session to deliver it through";
        return QtIce::SignalForwarderPrx();
    }
    // A session outliving its account's disabling or removal hears nothing.
    if (!sessions->userFromCurrent(current)) {
        qCWarning(lcKorrinSession) << "subscription refused: session" << SessionManagerI::maskedId(sessionId)
                                   << "acts for no enabled account";
        return QtIce::SignalForwarderPrx();
    }
    // Identity and facet stay the client's. With adapter id, locator and router cleared, the
    // control proxy's endpoints are the only way left to reach the forwarder.
    const QtIce::SignalForwarderPrx target = forwarder->ice_endpoints(control->ice_getEndpoints())
                                                 ->ice_adapterId(std::string())
                                                 ->ice_locator(Ice::LocatorPrx())
                                                 ->ice_router(Ice::RouterPrx());
    const QString key = _key(target);
    QMutexLocker locker(&_mutex);
    // A forwarder is one session's: ending a session ends its subscriptions
    // by forwarder, never another session's.
    for (auto it = _owners.constFind(key); it != _owners.constEnd() && it.key() == key; ++it) {
        if (it.value().sessionId != sessionId) {
            qCWarning(lcKorrinSession) << "subscription refused: session" << SessionManagerI::maskedId(sessionId)
                                       << "names a forwarder of another session";
            return QtIce::SignalForwarderPrx();
        }
    }
    // An absent session starts at 0. With a limit of 2, counts 0 and 1 pass and a third
    // subscription is refused.
    int& count = _counts[sessionId];
    if (count >= _maxPerSession) {
        qCWarning(lcKorrinSession) << "subscription refused: session" << SessionManagerI::maskedId(sessionId)
                                   << "holds" << count << "subscriptions already";
        return QtIce::SignalForwarderPrx();
    }
    ++count;
    _owners.insert(key, Subscription{ sessionId, target });
    return target;
}

void ForwarderGate::release(const QtIce::SignalForwarderPrx& target)
{
    if (!target) {
        return;
    }
    const QString key = _key(target);
    QMutexLocker locker(&_mutex);
    // Finding nothing is normal: sessionEnded() forgets its records before the objects report
    // their drops, and the platform's own forwarders are not recorded. When several entries share
    // the key, whichever is found will do, as admit() lets one session only use a key.
    const auto owner = _owners.find(key);
    if (owner == _owners.end()) {
        return;
    }
    const auto count = _counts.find(owner.value().sessionId);
    if (count != _counts.end() && --count.value() <= 0) {
        _counts.erase(count);
    }
    _owners.erase(owner);
}

void ForwarderGate::sessionEnded(const QString& sessionId)
{
    // Forgotten first: a subscription of the session still on its way into
    // an object's table is no longer held (see holds()) and leaves again.
    QList<QtIce::SignalForwarderPrx> targets;
    {
        QMutexLocker locker(&_mutex);
        _counts.remove(sessionId);
        QString last;
        for (auto it = _owners.begin(); it != _owners.end();) {
            if (it.value().sessionId == sessionId) {
                // A forwarder subscribed three times has three entries under one key, which
                // QMultiHash keeps adjacent, so comparing with the last key lists its target once.
                if (it.key() != last) {
                    targets.append(it.value().target);
                    last = it.key();
                }
                it = _owners.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Outside the lock: the objects tell release() of each one they drop.
    QIceObject::dropForwarders(targets);
}

bool ForwarderGate::holds(const QtIce::SignalForwarderPrx& target, const Ice::Current& current)
{
    // Subscriptions that did not come through the router have no record to look up, so they count
    // as held.
    if (!target || !SessionManagerI::isClientRequest(current)) {
        return true;
    }
    QMutexLocker locker(&_mutex);
    return _owners.contains(_key(target));
}

// Leaves the endpoints out, so a forwarder has the same key before and after admit() rewrites its
// address. Identity a/b with facet f gives "a/b -f f".
QString ForwarderGate::_key(const QtIce::SignalForwarderPrx& target)
{
    return QString::fromStdString(target->ice_getCommunicator()->identityToString(target->ice_getIdentity()) + " -f "
                                  + target->ice_getFacet());
}

} // namespace Korrin
