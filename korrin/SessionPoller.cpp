/*
 * Turns timer events into session refreshes: _start() arms the timer, and timerEvent() makes the
 * blocking router call and, on any exception, stops and signals once.
 */
#include <korrin/SessionPoller.h>

#include <QTimerEvent>

namespace Korrin
{

namespace
{
const int RefreshInterval = 1000;
}

SessionPoller::SessionPoller(const Glacier2::RouterPrx& router) :
    _router(router)
{
}

SessionPoller::~SessionPoller() = default;

void SessionPoller::_start()
{
    _timerId = startTimer(RefreshInterval, Qt::CoarseTimer);
}

void SessionPoller::timerEvent(QTimerEvent* event)
{
    if(event->timerId() != _timerId)
    {
        QObject::timerEvent(event);
        return;
    }
    try
    {
        if(!_router)
        {
            // Caught just below, so a null router ends like a failed refresh.
            throw IceUtil::NullHandleException(__FILE__, __LINE__);
        }
        _router->refreshSession();
    }
    catch(...)
    {
        killTimer(_timerId);
        _timerId = 0;
        Q_EMIT disconnected();
    }
}

} // namespace Korrin
