// Where remembered login passwords are kept: one entry per server key and
// user name. Never the settings file.
#ifndef KORRIN_CREDENTIALSTORE_H
#define KORRIN_CREDENTIALSTORE_H

#include <QString>

namespace Korrin
{

class CredentialStore
{
public:
    virtual ~CredentialStore();

    // The remembered password, empty when there is none or the store
    // cannot be read.
    virtual QString readPassword(const QString& server, const QString& user) = 0;
    // False when the store refused it.
    virtual bool writePassword(const QString& server, const QString& user, const QString& password) = 0;
    virtual void removePassword(const QString& server, const QString& user) = 0;
};

} // namespace Korrin

#endif
