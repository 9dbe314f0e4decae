// Remembered passwords in the desktop's protected credential store (the
// Secret Service on Linux), through qtkeychain. The plain-text fallback of
// qtkeychain is never used: without a credential store nothing is
// remembered.
#ifndef KORRIN_KEYCHAINCREDENTIALSTORE_H
#define KORRIN_KEYCHAINCREDENTIALSTORE_H

#include <korrin/CredentialStore.h>

namespace QKeychain
{
class Job;
}

namespace Korrin
{

class KeychainCredentialStore : public CredentialStore
{
public:
    // Entries are filed under service; an empty one takes the application
    // name.
    explicit KeychainCredentialStore(const QString& service = QString());

    QString readPassword(const QString& server, const QString& user) override;
    bool writePassword(const QString& server, const QString& user, const QString& password) override;
    void removePassword(const QString& server, const QString& user) override;

    // The entry's key: "user@server". Server keys hold no '@', so the last
    // '@' separates the two.
    static QString entryKey(const QString& server, const QString& user);

private:
    // Runs the job to its end in a local event loop; true without error.
    bool run(QKeychain::Job& job) const;

    QString _service;
};

} // namespace Korrin

#endif
