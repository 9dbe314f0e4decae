#pragma once

#include <Ice/Current.h>
#include <Ice/Identity.h>
#include <Ice/ObjectAdapter.h>

#include <QString>

#include <string>

namespace Korrin
{

/// The way the router reaches the permissions verifier and the session
/// manager: the master's login adapter, with identities whose category is a
/// secret shared between the master's "loginSecret" setting and the router's
/// configuration. A request that does not arrive that way did not come from
/// the router's login path, whatever address the caller used.
class LoginPath
{
public:
    LoginPath() = default;
    LoginPath(const Ice::ObjectAdapterPtr& adapter, const QString& secret);

    /// At least 16 characters, each a letter, a digit, '-', '_' or '.', so
    /// that it can stand as an identity's category in a proxy string.
    static bool isValidSecret(const QString& secret);

    /// The identity an object of the login path is served under.
    Ice::Identity identity(const std::string& name) const;
    /// True for a request dispatched by the login adapter to one of the
    /// path's identities; false for every other request, and always false
    /// before the path is set.
    bool admits(const Ice::Current& current) const;
    bool isSet() const;

private:
    Ice::ObjectAdapterPtr _adapter;
    std::string _secret;
};

} // namespace Korrin
