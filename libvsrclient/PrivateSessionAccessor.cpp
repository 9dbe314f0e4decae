/*
 * Keeps a process-wide pointer to the newest accessor and reaches the session's adapter and
 * communicator through it. The static methods give null when no accessor exists. objectAdapter()
 * and communicator() ask the session for its helper on each call instead of storing it, so they
 * notice when it is gone.
 */
#include <libvsrclient/PrivateSessionAccessor.h>

#include <libvsrclient/Session.h>

#include <korrin/SessionHelper.h>

namespace VsrClient
{

namespace
{
PrivateSessionAccessor* s_instance = nullptr;
}

PrivateSessionAccessor::PrivateSessionAccessor(Session* session, QObject* parent)
    : QObject(parent)
    , _session(session)
{
    s_instance = this;
}

PrivateSessionAccessor::~PrivateSessionAccessor()
{
    // When accessor B has replaced A, destroying A must leave B in place; destroying B leaves
    // none, even if A still exists.
    if (s_instance == this)
        s_instance = nullptr;
}

PrivateSessionAccessor* PrivateSessionAccessor::instance()
{
    return s_instance;
}

Session* PrivateSessionAccessor::session() const
{
    return _session;
}

Session* PrivateSessionAccessor::currentSession()
{
    PrivateSessionAccessor* accessor = instance();
    return accessor ? accessor->session() : nullptr;
}

Ice::ObjectAdapterPtr PrivateSessionAccessor::currentObjectAdapter()
{
    PrivateSessionAccessor* accessor = instance();
    return accessor ? accessor->objectAdapter() : nullptr;
}

Ice::ObjectAdapterPtr PrivateSessionAccessor::objectAdapter() const
{
    const QSharedPointer<Korrin::SessionHelper> helper = _session ? _session->sessionHelper() : nullptr;
    if (!helper)
        return nullptr;
    return helper->objectAdapter();
}

Ice::CommunicatorPtr PrivateSessionAccessor::communicator() const
{
    const QSharedPointer<Korrin::SessionHelper> helper = _session ? _session->sessionHelper() : nullptr;
    if (!helper)
        return nullptr;
    return helper->communicator();
}

} // namespace VsrClient
