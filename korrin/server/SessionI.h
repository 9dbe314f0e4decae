#pragma once

#include <korrin/sessionManager.h>

#include <Glacier2/Session.h>

#include <QString>

namespace Korrin
{

/// One logged-in client's session, made by the session manager for each
/// login that the router accepted.
class SessionI : public Session
{
public:
    SessionI(Ice::Long userId, const std::string& clientAddress, const std::string& clientPort,
             const std::string& localAddress, const Glacier2::SessionControlPrx& control);
    ~SessionI() override;

    /// Ends the session. A client may end its own session; ending somebody
    /// else's needs the right to disconnect that user.
    void destroy(const Ice::Current& current) override;
    MasterPrx getMaster(const Ice::Current& current) override;
    SessionInfo getInfo(const Ice::Current& current) override;

    Ice::Long userId() const;
    Glacier2::SessionControlPrx control() const;
    QString clientAddress() const;
    QString clientPort() const;
    void setProxy(const SessionPrx& proxy);
    SessionPrx proxy() const;

private:
    SessionInfo _info;
    QString _clientPort;
    Glacier2::SessionControlPrx _control;
    SessionPrx _proxy;
};

typedef IceUtil::Handle<SessionI> SessionIPtr;

} // namespace Korrin
