// The mechanics shared by every begin_<op> of the generated Qt proxies.
//
// A generated call object CB is a QObject with the signals succeeded(...)
// and failed(QSharedPointer<Ice::Exception>), and a QIceCallTarget whose
// completed() ends the Ice call and emits one of them. One call object
// serves one call: the proxy's _call_<op>() makes it in the proxy's thread,
// registers the result type under the name that succeeded() declares and,
// unless the begin_ form brings its own failure target, connects the
// default failure handler; the connect functions below wire what the form
// asks for (a receiver, a receiver with a failure receiver, a callable, a
// callable with a failure callable); the proxy then starts the Ice call
// with it.
//
// Only what depends on the caller's receiver or callable is a template
// the caller instantiates: the rest is compiled once, in the generated
// source of the proxy.
#ifndef QTICE_QICECALL_H
#define QTICE_QICECALL_H

#include <QtIce/QIceCallFailureLogger.h>
#include <QtIce/QIceCallTarget.h>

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
    // (the call object was made with the default failure handler).
    template<class Func1, class Func2>
    static void connectCallables(const Ptr& call, const QObject* context, Func1 callable, Func2 failCallable)
    {
        if(context)
        {
            QObject::connect(call.get(), &CB::succeeded, context, std::move(callable));
            QObject::connect(call.get(), &CB::failed, context, std::move(failCallable));
        }
    }

    // Whether a failure receiver form has a failure target of its own; if
    // not, the call object gets the default failure handler.
    template<class Func2>
    static bool hasFailureTarget(const typename QtPrivate::FunctionPointer<Func2>::Object* failReceiver,
                                 Func2 failMember)
    {
        return failReceiver && failMember;
    }

    template<class Func2>
    static void connectFailure(const Ptr& call, const typename QtPrivate::FunctionPointer<Func2>::Object* failReceiver,
                               Func2 failMember)
    {
        if(failReceiver && failMember)
        {
            QObject::connect(call.get(), &CB::failed, failReceiver, failMember);
        }
    }

    static void connectDefaultFailure(const Ptr& call, const QObject* proxy, const QIceCallFailureLogger& handler)
    {
        QObject::connect(call.get(), &CB::failed, proxy, handler);
    }
};

// Selects the callable form of begin_<op> only for callables that are not
// member-function pointers (those take the receiver forms).
template<class Func1>
using QIceCallableOnly = typename std::enable_if<!QtPrivate::FunctionPointer<Func1>::IsPointerToMemberFunction>::type;

#endif
