// The Ice side of a generated call object: one Ice callback class serves
// every operation. The call object (a QObject that also derives from
// QIceCallTarget) implements completed(), which ends the call on the
// operation's proxy and emits succeeded(...) or failed(...). The callback
// holds the call object until the call has completed.
#ifndef QTICE_QICECALLTARGET_H
#define QTICE_QICECALLTARGET_H

#include <Ice/Exception.h>
#include <Ice/OutgoingAsync.h>
#include <IceUtil/Shared.h>

#include <QSharedPointer>

class QIceCallTarget : public IceUtil::Shared
{
public:
    // What begin_<op> of the Ice proxy takes: completes this call.
    Ice::CallbackPtr iceCallback();

    // What failed() carries: an owned clone.
    static QSharedPointer<Ice::Exception> clone(const Ice::Exception& exception);

protected:
    // Called once, in an Ice thread, with the outcome of the call.
    virtual void completed(const Ice::AsyncResultPtr& result) = 0;
};

#endif
