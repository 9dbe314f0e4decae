#pragma once

#include <korrin/node.h>

#include <QString>
#include <QThread>

class QTimer;

namespace Korrin
{

/// Pings one registered node once a second and reports each failed ping.
/// The thread only runs the timer; the pings run in the thread that owns
/// the poller (the master's).
class NodePoller : public QThread
{
    Q_OBJECT

public:
    NodePoller(const NodePrx& node, const QString& key);
    ~NodePoller() override;

    void stop();

signals:
    void nodeDisconnected(QString key);

public slots:
    void timerTick();

protected:
    void run() override;

private:
    QString _key;
    NodePrx _node;
    QTimer* _timer = nullptr;
};

} // namespace Korrin
