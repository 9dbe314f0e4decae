/*
 * Looks for a scripted outcome before a call reaches its servant. dispatch() works out the caller,
 * lets CallControl::take() record the call and pick the outcome, and then either goes on to the
 * real servant, after a wait if one was scripted, or ends the call with an exception or with a
 * temporary ScriptedResult servant that writes the stored bytes as the reply.
 */
#include <localmaster/core/CallInterceptor.h>

#include <localmaster/core/CallControl.h>
#include <localmaster/core/Platform.h>

#include <Ice/Communicator.h>
#include <Ice/OutputStream.h>

#include <QThread>

namespace LocalMaster
{

namespace
{

// Answers a scripted result: the bytes given, in an encapsulation.
class ScriptedResult : public Ice::Blobject
{
public:
    explicit ScriptedResult(const std::vector<unsigned char>& result) :
        _result(result)
    {
    }

    bool ice_invoke(const std::vector<Ice::Byte>&, std::vector<Ice::Byte>& out, const Ice::Current& current) override
    {
        Ice::OutputStream stream(current.adapter->getCommunicator(), current.encoding);
        // The stored bytes have no encapsulation header, so one is written around them; an empty
        // result still gives a well-formed, empty encapsulation.
        stream.startEncapsulation(current.encoding, Ice::DefaultFormat);
        if (!_result.empty()) {
            stream.writeBlob(reinterpret_cast<const Ice::Byte*>(_result.data()), _result.size());
        }
        stream.endEncapsulation();
        stream.finished(out);
        return true;
    }

private:
    std::vector<unsigned char> _result;
};

} // namespace

CallInterceptor::CallInterceptor(Platform* platform, const Ice::ObjectPtr& servant) :
    _platform(platform),
    _servant(servant)
{
}

Ice::ObjectPtr CallInterceptor::servant() const
{
    return _servant;
}

bool CallInterceptor::dispatch(Ice::Request& request)
{
    const Ice::Current& current = request.getCurrent();
    const Korrin::UserPtr user = _platform->caller(current);
    ScriptedOutcome outcome;
    if (_platform->callControl()->take(current, user ? user->id : 0, &outcome)) {
        switch (outcome.kind) {
        case ScriptedOutcome::Delay:
            // Blocks the thread that dispatches this call. The bound turns -5 into 0 and 90000
            // into 60000.
            QThread::msleep(static_cast<unsigned long>(qBound(0, outcome.delayMs, CallControl::MaxDelayMs)));
            break;
        case ScriptedOutcome::Exception:
            // raise() does not return, so control cannot run on into the next case.
            CallControl::raise(outcome.exceptionId, outcome.message);
        case ScriptedOutcome::Result: {
            Ice::ObjectPtr answer = new ScriptedResult(outcome.result);
            return answer->ice_dispatch(request);
        }
        }
    }
    return _servant->ice_dispatch(request);
}

} // namespace LocalMaster
