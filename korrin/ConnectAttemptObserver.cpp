/*
 * Gives Ice one shared observer for attempts on secure endpoints and null for everything else.
 * When Ice reports a failed attempt, the observer compares the exception's name and may raise the
 * flag _dropped, which tlsHandshakeDropped reads and reset clears. The flag is atomic, because
 * attempts and queries may run in different threads.
 */
#include <korrin/ConnectAttemptObserver.h>

#include <Ice/Ice.h>

namespace Korrin
{

// Members are initialised in the order of their declaration: _dropped has to stay declared before
// _tlsAttempt, which copies the pointer.
ConnectAttemptObserver::ConnectAttemptObserver() :
    _dropped(std::make_shared<std::atomic<bool>>(false)),
    _tlsAttempt(new TlsAttempt(_dropped))
{
}

bool ConnectAttemptObserver::tlsHandshakeDropped() const
{
    return *_dropped;
}

void ConnectAttemptObserver::reset()
{
    *_dropped = false;
}

Ice::Instrumentation::ObserverPtr
ConnectAttemptObserver::getConnectionEstablishmentObserver(const Ice::EndpointPtr& endpoint, const std::string&)
{
    const Ice::EndpointInfoPtr info = endpoint ? endpoint->getInfo() : Ice::EndpointInfoPtr();
    // An endpoint that is null or gives no information counts as not secure.
    if(info && info->secure())
    {
        // One object serves all these attempts, so the flag cannot tell which endpoint failed.
        return _tlsAttempt;
    }
    return nullptr;
}

Ice::Instrumentation::ObserverPtr ConnectAttemptObserver::getEndpointLookupObserver(const Ice::EndpointPtr&)
{
    return nullptr;
}

Ice::Instrumentation::ConnectionObserverPtr
ConnectAttemptObserver::getConnectionObserver(const Ice::ConnectionInfoPtr&, const Ice::EndpointPtr&,
                                              Ice::Instrumentation::ConnectionState,
                                              const Ice::Instrumentation::ConnectionObserverPtr&)
{
    return nullptr;
}

Ice::Instrumentation::ThreadObserverPtr
ConnectAttemptObserver::getThreadObserver(const std::string&, const std::string&, Ice::Instrumentation::ThreadState,
                                          const Ice::Instrumentation::ThreadObserverPtr&)
{
    return nullptr;
}

Ice::Instrumentation::InvocationObserverPtr
ConnectAttemptObserver::getInvocationObserver(const Ice::ObjectPrx&, const std::string&, const Ice::Context&)
{
    return nullptr;
}

Ice::Instrumentation::DispatchObserverPtr ConnectAttemptObserver::getDispatchObserver(const Ice::Current&, Ice::Int)
{
    return nullptr;
}

void ConnectAttemptObserver::setObserverUpdater(const Ice::Instrumentation::ObserverUpdaterPtr&)
{
}

ConnectAttemptObserver::TlsAttempt::TlsAttempt(const std::shared_ptr<std::atomic<bool>>& dropped) :
    _dropped(dropped)
{
}

void ConnectAttemptObserver::TlsAttempt::attach()
{
}

void ConnectAttemptObserver::TlsAttempt::detach()
{
}

void ConnectAttemptObserver::TlsAttempt::failed(const std::string& exceptionName)
{
    // The TCP connection was there: a refused or unreachable server fails
    // with other exceptions, a certificate that does not verify with a
    // security exception.
    static const std::string lost = Ice::ConnectionLostException(__FILE__, __LINE__).ice_id();
    // The flag stays up when a later attempt fails in another way or succeeds; reset alone lowers
    // it.
    if(exceptionName == lost)
    {
        *_dropped = true;
    }
}

} // namespace Korrin
