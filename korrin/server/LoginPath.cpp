/*
 * Decides whether a request came in by the router's login path. An object is served under
 * identity() and checks each request with admits(); the constructor stores an invalid secret as
 * empty, which leaves the path unset.
 */
#include "LoginPath.h"

#include "SqlPermissionsStorage.h"

#include <QRegularExpression>

namespace Korrin
{

LoginPath::LoginPath(const Ice::ObjectAdapterPtr& adapter, const QString& secret)
    : _adapter(adapter), _secret(isValidSecret(secret) ? secret.toStdString() : std::string())
{
}

bool LoginPath::isValidSecret(const QString& secret)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9._-]{16,}$"));
    return pattern.match(secret).hasMatch();
}

Ice::Identity LoginPath::identity(const std::string& name) const
{
    Ice::Identity id;
    id.name = name;
    id.category = _secret;
    return id;
}

bool LoginPath::admits(const Ice::Current& current) const
{
    // An unset path has an empty category, which plain identities also have, so it must be refused
    // before the comparison.
    if (!isSet() || !current.adapter || current.adapter != _adapter) {
        return false;
    }
    return SqlPermissionsStorage::constantTimeEquals(QByteArray::fromStdString(current.id.category),
                                                     QByteArray::fromStdString(_secret));
}

bool LoginPath::isSet() const
{
    return _adapter && !_secret.empty();
}

} // namespace Korrin
