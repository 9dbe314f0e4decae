#pragma once

#include <QtIce/SubscriptionGate.h>

#include <QHash>
#include <QMultiHash>
#include <QMutex>
#include <QString>

namespace Korrin
{

class SessionManagerI;

/// Where the master delivers the signals clients subscribe to: a client's
/// forwarder is reached back through the router that forwarded the
/// subscription (the router's server endpoints, taken from the session's
/// control proxy), never at endpoints the client wrote into it. Only a
/// session acting for an enabled account subscribes; each holds at most a
/// set number of subscriptions, and they all end with it. The platform's
/// own subscriptions (not through the router) are kept as given and not
/// counted.
class ForwarderGate : public QtIce::SubscriptionGate
{
public:
    ForwarderGate() = default;

    /// The sessions that subscriptions are counted for (null: every client
    /// subscription is refused), and how many each may hold.
    void configure(SessionManagerI* sessions, int maxPerSession);

    QtIce::SignalForwarderPrx admit(const QtIce::SignalForwarderPrx& forwarder, const Ice::Current& current) override;
    void release(const QtIce::SignalForwarderPrx& target) override;
    bool holds(const QtIce::SignalForwarderPrx& target, const Ice::Current& current) override;
    /// Ends every subscription the session made, on every object, and
    /// forgets its count. The router drops the signals of a client that is
    /// gone without telling the master: nothing else would end them.
    void sessionEnded(const QString& sessionId);

private:
    struct Subscription
    {
        QString sessionId;
        QtIce::SignalForwarderPrx target;
    };

    static QString _key(const QtIce::SignalForwarderPrx& target);

    QMutex _mutex;
    SessionManagerI* _sessions = nullptr;
    int _maxPerSession = 0;
    QHash<QString, int> _counts;
    // Subscribed identity (with facet) -> one entry per subscription admitted.
    QMultiHash<QString, Subscription> _owners;
};

} // namespace Korrin
