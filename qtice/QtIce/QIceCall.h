// The mechanics shared by every begin_<op> of the generated Qt proxies.
//
// A generated call object CB is a QObject with the signals succeeded(...)
// and failed(QSharedPointer<Ice::Exception>) and the members response(...)
// and exception(const Ice::Exception&) that the operation's Ice callback
// calls. One call object serves one call: create() makes it in the proxy's
// thread and registers the result type under the name that succeeded()
// declares; the connect functions wire it as the begin_ form asks (a
// receiver, a receiver with a failure receiver, a callable, a callable with
// a failure callable, or nothing but the default failure handler); the
// proxy then starts the Ice call with it.
#ifndef QTICE_QICECALL_H
#define QTICE_QICECALL_H

#include <QtIce/QIceCallFailureLogger.h>

#include <Ice/Exception.h>
#include <IceUtil/Handle.h>

#include <QMetaType>
#include <QObject>
#include <QSharedPointer>

#include <type_traits>
#include <utility>

template<class CB>
class QIceCall
{
public:
    typedef IceUtil::Handle<CB> Ptr;

    // A call object living in proxy's thread; R is registered as
    // resultName ("::Korrin::UserPtr", "::Ice::Long", "bool", ...).
    template<class R>
    static Ptr create(const QObject* proxy, const char* resultName)
    {
        Ptr call = create(proxy);
        qRegisterMetaType<R>(resultName);
        return call;
    }

    // The same for an operation without result: nothing is registered.
    static Ptr create(const QObject* proxy)
    {
        Ptr call = new CB;
        call->moveToThread(proxy->thread());
        return call;
    }

    template<class Func1>
    static void connectReceiver(const Ptr& call, const typename QtPrivate::FunctionPointer<Func1>::Object* receiver,
                                Func1 member)
    {
        if(receiver && member)
        {
            QObject::connect(call.get(), &CB::succeeded, receiver, member);
        }
    }

    // The callable runs in context's thread, and never once context is
    // gone. Without a context there is nothing to run it in: the result is
    // dropped, as for a receiver form without receiver.
    template<class Func1>
    static void connectCallable(const Ptr& call, const QObject* context, Func1 callable)
    {
        if(context)
        {
            QObject::connect(call.get(), &CB::succeeded, context, std::move(callable));
        }
    }

    // Both callables run in context's thread; the failure callable replaces
    // the default failure handler. Without a context, neither is connected
    // and a failure is logged as for the fire-and-forget form.
    template<class Func1, class Func2>
    static void connectCallables(const Ptr& call, const QObject* context, Func1 callable, Func2 failCallable,
                                 const QObject* proxy, const QIceCallFailureLogger& fallback)
    {
        if(!context)
        {
            connectDefaultFailure(call, proxy, fallback);
            return;
        }
        QObject::connect(call.get(), &CB::succeeded, context, std::move(callable));
        QObject::connect(call.get(), &CB::failed, context, std::move(failCallable));
    }

    template<class Func2>
    static void connectFailure(const Ptr& call, const QObject* proxy, const QIceCallFailureLogger& fallback,
                               const typename QtPrivate::FunctionPointer<Func2>::Object* failReceiver, Func2 failMember)
    {
        if(failReceiver && failMember)
        {
            QObject::connect(call.get(), &CB::failed, failReceiver, failMember);
        }
        else
        {
            connectDefaultFailure(call, proxy, fallback);
        }
    }

    static void connectDefaultFailure(const Ptr& call, const QObject* proxy, const QIceCallFailureLogger& handler)
    {
        QObject::connect(call.get(), &CB::failed, proxy, handler);
    }

    // What a call object's exception() emits: an owned clone.
    static QSharedPointer<Ice::Exception> clone(const Ice::Exception& exception)
    {
        return QSharedPointer<Ice::Exception>(exception.ice_clone());
    }
};

// Selects the callable form of begin_<op> only for callables that are not
// member-function pointers (those take the receiver forms).
template<class Func1>
using QIceCallableOnly = typename std::enable_if<!QtPrivate::FunctionPointer<Func1>::IsPointerToMemberFunction>::type;

#endif
