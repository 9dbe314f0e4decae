// Completion of an asynchronous Ice call through plain function objects.
//
// The C++98 mapping of Ice 3.7 has no begin_<op> overloads that take
// response and exception functions. FunctionCallback stands in for them:
//
//   Korrin::FunctionCallback<Korrin::SessionInfo>::begin(
//       [&](const Ice::CallbackPtr& cb) { return session->begin_getInfo(cb); },
//       [session](const Ice::AsyncResultPtr& r) { return session->end_getInfo(r); },
//       [](const Korrin::SessionInfo& info) { ... },
//       [](const Ice::Exception& ex) { ... });
//
// The functions run on the Ice client thread that completes the call.
#ifndef KORRIN_FUNCTIONCALLBACK_H
#define KORRIN_FUNCTIONCALLBACK_H

#include <Ice/Ice.h>
#include <IceUtil/Exception.h>

#include <functional>

namespace Korrin
{

template<class R>
class FunctionCallback : public IceUtil::Shared
{
public:
    typedef std::function<Ice::AsyncResultPtr(const Ice::CallbackPtr&)> Begin;
    typedef std::function<R(const Ice::AsyncResultPtr&)> End;
    typedef std::function<void(const R&)> Response;
    typedef std::function<void(const Ice::Exception&)> ExceptionFn;

    // Starts the call. Throws IceUtil::IllegalArgumentException when neither
    // a response nor an exception function is given. Failures of the call
    // itself are never thrown here: they reach the exception function.
    static Ice::AsyncResultPtr begin(const Begin& start, const End& end,
                                     const Response& response, const ExceptionFn& exception)
    {
        if(!response && !exception)
        {
            throw IceUtil::IllegalArgumentException(__FILE__, __LINE__, "callback function and exception function are both empty");
        }
        IceUtil::Handle<FunctionCallback> self = new FunctionCallback(end, response, exception);
        return start(Ice::newCallback(self, &FunctionCallback::completed));
    }

private:
    FunctionCallback(const End& end, const Response& response, const ExceptionFn& exception) :
        _end(end), _response(response), _exception(exception)
    {
    }

    void completed(const Ice::AsyncResultPtr& result)
    {
        try
        {
            R value = _end(result);
            if(_response)
            {
                _response(value);
            }
        }
        catch(const Ice::Exception& ex)
        {
            if(_exception)
            {
                _exception(ex);
            }
        }
    }

    End _end;
    Response _response;
    ExceptionFn _exception;
};

} // namespace Korrin

#endif
