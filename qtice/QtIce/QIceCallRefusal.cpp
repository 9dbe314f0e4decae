/*
 * Queues a functor for the thread the call object lives in.
 */
#include <QtIce/QIceCallRefusal.h>

#include <QMetaObject>

void QIceCallRefusal::post(QObject* call, std::function<void()> emitFailure)
{
    QMetaObject::invokeMethod(call, std::move(emitFailure), Qt::QueuedConnection);
}
