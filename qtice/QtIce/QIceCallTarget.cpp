/*
 * Wraps a call object in an Ice callback through a counted handle, and gives ice_clone()'s heap
 * copy a shared owner.
 */
#include <QtIce/QIceCallTarget.h>

#include <Ice/AsyncResult.h>

Ice::CallbackPtr QIceCallTarget::iceCallback()
{
    return Ice::newCallback(IceUtil::Handle<QIceCallTarget>(this), &QIceCallTarget::completed);
}

QSharedPointer<Ice::Exception> QIceCallTarget::clone(const Ice::Exception& exception)
{
    return QSharedPointer<Ice::Exception>(exception.ice_clone());
}
