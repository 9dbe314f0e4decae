// A credential store in memory, for tests: the desktop's store is not
// touched.
#pragma once

#include <korrin/CredentialStore.h>

#include <QMap>
#include <QPair>

class MemoryCredentialStore : public Korrin::CredentialStore
{
public:
    typedef QPair<QString, QString> Entry; // (server key, user name)

    QString readPassword(const QString& server, const QString& user) override
    {
        return passwords.value(Entry(server, user));
    }
    bool writePassword(const QString& server, const QString& user, const QString& password) override
    {
        passwords.insert(Entry(server, user), password);
        return true;
    }
    void removePassword(const QString& server, const QString& user) override
    {
        passwords.remove(Entry(server, user));
    }

    QMap<Entry, QString> passwords;
};
