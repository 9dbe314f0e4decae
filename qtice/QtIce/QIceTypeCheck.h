// Whether a remote object implements a type, asked without blocking: the
// asynchronous form of a checked cast, answered in a Qt thread.
//
//   QIceTypeCheck::begin(prx, Vsr::NodeInfo::ice_staticId(), this,
//                        [this](bool isA) { ... },
//                        [this](QSharedPointer<Ice::Exception> e) { ... });
//
// The object's ice_isA is called; exactly one of the callables runs with
// the outcome, in context's thread, and never once context is gone. A null
// proxy implements nothing: the answer false is given before begin()
// returns. Without a context nothing is asked.
#ifndef QTICE_QICETYPECHECK_H
#define QTICE_QICETYPECHECK_H

#include <QtIce/QIceCall.h>
#include <QtIce/QIceCallTarget.h>

#include <Ice/Proxy.h>

#include <QObject>
#include <QSharedPointer>

#include <string>
#include <utility>

class QIceTypeCheck : public QObject, public QIceCallTarget
{
    Q_OBJECT

public:
    template<class Func1, class Func2>
    static void begin(const Ice::ObjectPrx& prx, const std::string& typeId, const QObject* context, Func1 callable,
                      Func2 failCallable)
    {
        if(!context)
        {
            return;
        }
        typedef QIceCall<QIceTypeCheck> Call;
        const Call::Ptr call = Call::create(context);
        Call::connectCallables(call, context, std::move(callable), std::move(failCallable));
        start(prx, typeId, call);
    }

Q_SIGNALS:
    void succeeded(bool isA);
    void failed(QSharedPointer<Ice::Exception> exception);

private:
    static void start(const Ice::ObjectPrx& prx, const std::string& typeId, const IceUtil::Handle<QIceTypeCheck>& call);
    void completed(const Ice::AsyncResultPtr& result) override;
};

#endif
