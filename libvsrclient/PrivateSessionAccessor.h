// The library's access to the session, its object adapter and its
// communicator, valid while the session loads (before Session::instance()
// is published). Every Qt proxy the library builds after login is built
// with this adapter.
#ifndef VSRCLIENT_PRIVATESESSIONACCESSOR_H
#define VSRCLIENT_PRIVATESESSIONACCESSOR_H

#include <Ice/Ice.h>

#include <QObject>

namespace VsrClient
{

class Session;

class PrivateSessionAccessor : public QObject
{
    Q_OBJECT

public:
    // Becomes the process-wide accessor, replacing any previous one.
    PrivateSessionAccessor(Session* session, QObject* parent);
    ~PrivateSessionAccessor() override;

    static PrivateSessionAccessor* instance();

    Session* session() const;
    // The current accessor's session; null without an accessor.
    static Session* currentSession();
    // The helper's router-bound adapter (created on the first call); a null
    // handle once the session no longer holds its helper. Throws
    // Glacier2::SessionNotExistException when the helper has no session.
    Ice::ObjectAdapterPtr objectAdapter() const;
    // The current accessor's adapter; a null handle without an accessor.
    static Ice::ObjectAdapterPtr currentObjectAdapter();
    // The helper's communicator; a null handle once the session no longer
    // holds its helper.
    Ice::CommunicatorPtr communicator() const;

private:
    Session* _session;
};

} // namespace VsrClient

#endif
