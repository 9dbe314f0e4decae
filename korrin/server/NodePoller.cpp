/*
 * Watches one node with a ping per timer tick and emits nodeDisconnected() with the node's key for
 * a failed one. The timer keeps running after a failure, so a node that stays down is reported
 * again until stop() is called.
 */
#include "NodePoller.h"

#include <korrin/Logging.h>

#include <Ice/LocalException.h>
#include <IceUtil/Exception.h>

#include <QTimer>

namespace Korrin
{

NodePoller::NodePoller(const NodePrx& node, const QString& key) : QThread(nullptr), _key(key)
{
    if (!node) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    _node = node->ice_timeout(10000);
}

NodePoller::~NodePoller() = default;

void NodePoller::run()
{
    _timer = new QTimer;
    connect(_timer, &QTimer::timeout, this, &NodePoller::timerTick);
    connect(this, &QThread::finished, _timer, &QObject::deleteLater);
    _timer->setInterval(1000);
    _timer->start();
    exec();
}

// Only asks the event loop to end and does not wait; whoever deletes the poller must call wait()
// first.
void NodePoller::stop()
{
    quit();
}

void NodePoller::timerTick()
{
    QString error;
    try {
        _node->ice_ping();
    } catch (const Ice::ConnectionLostException& e) {
        error = QString::fromUtf8(e.what());
    } catch (const Ice::ConnectionRefusedException& e) {
        // Any other failure, a timeout included, is reported as a connection time out.
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = tr("connection time out");
    }
    if (!error.isEmpty()) {
        qCWarning(lcKorrinNode).noquote() << tr("NodePoller has caught an exception on node %1: %2").arg(_key, error);
        emit nodeDisconnected(_key);
    }
}

} // namespace Korrin
