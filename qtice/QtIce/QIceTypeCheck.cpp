#include <QtIce/QIceTypeCheck.h>

#include <Ice/AsyncResult.h>

void QIceTypeCheck::start(const Ice::ObjectPrx& prx, const std::string& typeId,
                          const IceUtil::Handle<QIceTypeCheck>& call)
{
    if(!prx)
    {
        Q_EMIT call->succeeded(false);
        return;
    }
    try
    {
        prx->begin_ice_isA(typeId, call->iceCallback());
    }
    catch(const Ice::Exception& ex)
    {
        // A call that cannot even start (the communicator is gone) is
        // answered as failed all the same.
        Q_EMIT call->failed(clone(ex));
    }
}

void QIceTypeCheck::completed(const Ice::AsyncResultPtr& result)
{
    bool isA = false;
    try
    {
        isA = result->getProxy()->end_ice_isA(result);
    }
    catch(const Ice::Exception& ex)
    {
        Q_EMIT failed(clone(ex));
        return;
    }
    Q_EMIT succeeded(isA);
}
