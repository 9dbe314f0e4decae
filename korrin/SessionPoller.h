// Keeps a Glacier2 session alive: refreshes it on the router once a second
// from a thread of its own. The first failed refresh stops the timer and
// reports disconnected(); there is no retry.
#ifndef KORRIN_SESSIONPOLLER_H
#define KORRIN_SESSIONPOLLER_H

#include <Glacier2/Router.h>

#include <QObject>

namespace Korrin
{

class SessionPoller : public QObject
{
    Q_OBJECT

public:
    explicit SessionPoller(const Glacier2::RouterPrx& router);
    ~SessionPoller() override;

Q_SIGNALS:
    void disconnected();

public Q_SLOTS:
    // Runs in the poller's thread once that thread has started.
    void _start();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    int _timerId = 0;
    // Our own reference: the helper may release its copy at any time.
    Glacier2::RouterPrx _router;
};

} // namespace Korrin

#endif
