// A stand-in for a platform master behind its Glacier2 router, in this
// process on 127.0.0.1: the router servant shares an adapter with the
// session, master and user-manager servants and answers getClientProxy with
// no proxy, so that a client sends its routed requests straight to that
// adapter. The router's answer to createSession can be chosen.
#pragma once

#include <QStringList>

#include <Ice/Communicator.h>

#include <memory>
#include <string>

class LoopbackRouter
{
public:
    enum Mode
    {
        Accept,            // a framework session
        Deny,              // PermissionDeniedException(reason)
        CannotCreate,      // CannotCreateSessionException(reason)
        ForeignSession,    // a Glacier2 session that is no framework session
        UndeclaredFailure, // an exception createSession does not declare
        NeverAnswer        // no answer until the router goes
    };

    LoopbackRouter();
    ~LoopbackRouter();

    /// "Glacier2/router:tcp -h 127.0.0.1 -p N"
    std::string proxy() const;
    int port() const;

    void setMode(Mode mode, const std::string& reason = std::string());
    /// From now on every refreshSession fails.
    void failRefreshes();

    int refreshes() const;
    int destroyedSessions() const;
    int getUserCalls() const;
    /// The "auth" context entry of each getMaster call.
    QStringList authSeen() const;
    std::string lastUser() const;
    std::string lastPassword() const;

    /// A loopback port with nothing listening on it.
    static int closedPort();

private:
    struct Servants;
    Ice::CommunicatorPtr _communicator;
    std::unique_ptr<Servants> _servants;
    std::string _proxy;
    int _port = 0;
};
