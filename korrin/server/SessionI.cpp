/*
 * Keeps what is known of one login and ends it on request. The session manager creates the
 * servant, adds it to an adapter and then sets its proxy. destroy() first decides whether the
 * caller may end the session, then has the manager drop its entries and last takes the servant out
 * of the adapter.
 */
#include "SessionI.h"

#include "ACLManagerI.h"
#include "Constants.h"
#include "MasterI.h"
#include "SessionManagerI.h"
#include "UserManagerI.h"

#include <korrin/Logging.h>

#include <IceUtil/Exception.h>

#include <QDateTime>

namespace Korrin
{

// The port is kept beside SessionInfo, which clients receive through getInfo(), because only
// destroy() compares it with the caller's connection.
SessionI::SessionI(Ice::Long userId, const std::string& clientAddress, const std::string& clientPort,
                   const std::string& localAddress, const Glacier2::SessionControlPrx& control)
    : _clientPort(QString::fromStdString(clientPort)), _control(control)
{
    _info.clientAddress = QString::fromStdString(clientAddress);
    _info.serverAddress = QString::fromStdString(localAddress);
    _info.userId = userId;
    _info.createdOn = QDateTime::currentMSecsSinceEpoch();
}

SessionI::~SessionI()
{
    qCDebug(lcKorrinSession) << "SessionI::~";
}

void SessionI::destroy(const Ice::Current& current)
{
    qCDebug(lcKorrinSession) << "SessionI::destroy";
    MasterI* master = MasterI::instance();
    SessionManagerI* manager = master ? master->sessionManager() : nullptr;
    if (manager && SessionManagerI::isClientRequest(current)) {
        // The router ends a session on behalf of its own client connection;
        // another client needs the right to disconnect the session's user.
        const auto remote = current.ctx.find("_con.remoteAddress");
        const auto port = current.ctx.find("_con.remotePort");
        // Address and port must both match: a caller from the stored address on port 4001 does not
        // own a session opened from port 4000.
        const bool ownConnection = !_info.clientAddress.isEmpty() && remote != current.ctx.end()
            && port != current.ctx.end() && QString::fromStdString(remote->second) == _info.clientAddress
            && QString::fromStdString(port->second) == _clientPort;
        if (!ownConnection) {
            const UserPtr caller = manager->userFromCurrent(current);
            const UserPtr owner = master->userManager()->getUser(_info.userId, Ice::emptyCurrent);
            // A caller or owner that cannot be resolved counts as a refusal. The client gets no
            // exception, and the session stays as it was.
            if (!caller || !owner || !master->aclManager()->testRightForObject(owner, caller, RightUserDisconnect)) {
                qCWarning(lcKorrinSession) << "SessionI::destroy: permission denied";
                return;
            }
        }
    }
    if (manager) {
        // The name of the identity is the session id under which create() entered the session.
        manager->_sessionDestroyed(_info.userId, QString::fromStdString(current.id.name));
    }
    if (!current.adapter) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    current.adapter->remove(current.id);
}

MasterPrx SessionI::getMaster(const Ice::Current&)
{
    return MasterI::instance()->proxy();
}

SessionInfo SessionI::getInfo(const Ice::Current&)
{
    return _info;
}

Ice::Long SessionI::userId() const
{
    return _info.userId;
}

Glacier2::SessionControlPrx SessionI::control() const
{
    return _control;
}

QString SessionI::clientAddress() const
{
    return _info.clientAddress;
}

QString SessionI::clientPort() const
{
    return _clientPort;
}

void SessionI::setProxy(const SessionPrx& proxy)
{
    _proxy = proxy;
}

SessionPrx SessionI::proxy() const
{
    return _proxy;
}

} // namespace Korrin
