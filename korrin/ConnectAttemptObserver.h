// Watches a communicator's attempts to establish connections, for what its
// exceptions no longer tell once Ice has tried again: that a TLS server
// took a connection and closed it before it was established (during the
// handshake). The next attempt may well be refused, and only that is
// reported.
#ifndef KORRIN_CONNECTATTEMPTOBSERVER_H
#define KORRIN_CONNECTATTEMPTOBSERVER_H

#include <Ice/Instrumentation.h>

#include <atomic>
#include <memory>
#include <string>

namespace Korrin
{

class ConnectAttemptObserver : public Ice::Instrumentation::CommunicatorObserver
{
public:
    ConnectAttemptObserver();

    // Whether, since the last reset, a connection to a TLS endpoint was
    // closed by the server before it was established.
    bool tlsHandshakeDropped() const;
    void reset();

    // Observes the attempts on TLS endpoints; nothing else.
    Ice::Instrumentation::ObserverPtr getConnectionEstablishmentObserver(const Ice::EndpointPtr& endpoint,
                                                                         const std::string& connector) override;
    Ice::Instrumentation::ObserverPtr getEndpointLookupObserver(const Ice::EndpointPtr& endpoint) override;
    Ice::Instrumentation::ConnectionObserverPtr
    getConnectionObserver(const Ice::ConnectionInfoPtr& connection, const Ice::EndpointPtr& endpoint,
                          Ice::Instrumentation::ConnectionState state,
                          const Ice::Instrumentation::ConnectionObserverPtr& previous) override;
    Ice::Instrumentation::ThreadObserverPtr getThreadObserver(const std::string& parent, const std::string& id,
                                                              Ice::Instrumentation::ThreadState state,
                                                              const Ice::Instrumentation::ThreadObserverPtr& previous) override;
    Ice::Instrumentation::InvocationObserverPtr getInvocationObserver(const Ice::ObjectPrx& proxy,
                                                                      const std::string& operation,
                                                                      const Ice::Context& context) override;
    Ice::Instrumentation::DispatchObserverPtr getDispatchObserver(const Ice::Current& current, Ice::Int size) override;
    void setObserverUpdater(const Ice::Instrumentation::ObserverUpdaterPtr& updater) override;

private:
    // The attempts on TLS endpoints, all alike.
    class TlsAttempt : public Ice::Instrumentation::Observer
    {
    public:
        explicit TlsAttempt(const std::shared_ptr<std::atomic<bool>>& dropped);
        void attach() override;
        void detach() override;
        void failed(const std::string& exceptionName) override;

    private:
        const std::shared_ptr<std::atomic<bool>> _dropped;
    };

    // Shared with the attempts, which Ice may hold beyond this object.
    const std::shared_ptr<std::atomic<bool>> _dropped;
    const Ice::Instrumentation::ObserverPtr _tlsAttempt;
};

typedef IceUtil::Handle<ConnectAttemptObserver> ConnectAttemptObserverPtr;

} // namespace Korrin

#endif
