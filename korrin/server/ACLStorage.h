#pragma once

#include <korrin/accessrights.h>

#include <QHash>
#include <QObject>
#include <QPair>
#include <QReadWriteLock>
#include <QStringList>

namespace Korrin
{

class AccessRightsHelper;

/// Every access-control list, in memory, keyed by (target, subject); each
/// change is written to the backing store of the subclass first and
/// announced by a signal once it reached memory. Keys are opaque here.
class ACLStorage : public QObject
{
    Q_OBJECT

public:
    explicit ACLStorage(QObject* parent = nullptr);

    /// Keeps helper (needed to store right names) and loads the lists.
    void load(AccessRightsHelper* helper);

    bool hasACL(const QString& target, const QString& subject);
    /// The list of the pair; an empty one (empty keys, no rights, hSetId 0)
    /// when there is none.
    AccessControlList getACL(const QString& target, const QString& subject);
    ACLList getACLs(const QString& target);
    StringList getSubjects(const QString& target);

    bool addACL(const QString& target, const QString& subject, const LongList& rights, Ice::Long hsetId,
                bool silent = false);
    bool updateACL(const QString& target, const QString& subject, const LongList& rights, Ice::Long hsetId);
    bool removeACL(const QString& target, const QString& subject);
    void subjectRemoved(const QString& subject);
    void targetRemoved(const QString& target);

signals:
    void aclAdded(QString target, QString subject);
    void aclChanged(QString target, QString subject);
    void aclRemoved(QString target, QString subject);

protected:
    virtual void _storageLoad() = 0;
    virtual bool _storageAddAcl(const AccessControlList& acl) = 0;
    virtual bool _storageUpdateAcl(const AccessControlList& acl) = 0;
    virtual bool _storageRemoveAcl(const QString& target, const QString& subject) = 0;
    virtual bool _storageRemoveSubject(const QString& subject) = 0;

    /// Caches one list; called with the write lock held.
    bool _insertACL(const AccessControlList& acl, bool silent);

    AccessRightsHelper* _rightsHelper;

private:
    typedef QPair<QString, QString> Key;

    QReadWriteLock _lock;
    QHash<Key, AccessControlList> _acls;
    QHash<QString, QStringList> _subjectsByTarget;
};

} // namespace Korrin
