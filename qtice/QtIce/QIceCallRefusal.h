// A call that Ice refuses to start: begin_<op> of an Ice proxy throws at
// once when the communicator is destroyed or the connection is gone. The
// generated Qt proxies hand such a refusal here, and the call fails as a
// failed answer does: its failed() is emitted later, from the event loop of
// the call object's thread, never into the caller's own stack, so that a
// caller starting calls in a loop goes on with the next one.
#ifndef QTICE_QICECALLREFUSAL_H
#define QTICE_QICECALLREFUSAL_H

#include <QtIce/QIceCallTarget.h>

#include <IceUtil/Handle.h>

#include <QObject>
#include <QSharedPointer>

#include <functional>

class QIceCallRefusal
{
public:
    template<class CB>
    static void failLater(const IceUtil::Handle<CB>& call, const Ice::Exception& exception)
    {
        const QSharedPointer<Ice::Exception> error = QIceCallTarget::clone(exception);
        // The call object lives until its failure has been delivered.
        post(call.get(), [call, error] { Q_EMIT call->failed(error); });
    }

private:
    static void post(QObject* call, std::function<void()> emitFailure);
};

#endif
