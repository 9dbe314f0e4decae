// The client's entry point to the framework's access control: it loads the
// rights and the target types that the server registered, builds the access
// rights helper from them, names subjects, builds new access control lists,
// classifies rights as an access level, rewrites the lists of one catalog
// item for another, and asks the server about single lists and rights.
//
// getACL, setACL and testRightForObject are the client library's only
// blocking remote calls: the GUI thread waits for the answer, bounded by the
// proxy's invocation timeout, and an Ice exception reaches the caller.
// Users and groups come from the session's user manager, sets from its
// hierarchical set manager.
#ifndef VSRCLIENT_ACLMANAGER_H
#define VSRCLIENT_ACLMANAGER_H

#include <common/entries.h>
#include <korrin/accessrights.h>
#include <korrin/hsetmanager.h>
#include <korrin/usermanager.h>

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace Korrin
{
class AccessRightsHelper;
class ProxyACLManager;
} // namespace Korrin

namespace VsrClient
{

class ACLManagerPrivate;
class CatalogItem;

class ACLManager : public QObject
{
    Q_OBJECT

public:
    explicit ACLManager(QObject* parent = nullptr);
    ~ACLManager() override;

    void load(const QSharedPointer<Korrin::ProxyACLManager>& aclManager);

    // Null until both load answers were non-empty.
    Korrin::AccessRightsHelper* accessRightsHelper() const;

    // Remote and blocking. A right name the server did not register, or any
    // right while the rights are not loaded, answers false without a call
    // (logged once per cause).
    bool testRightForObject(const Korrin::ACLTargetPtr& target, const Korrin::UserPtr& user,
                            const QString& rightName);
    // The same question without blocking: done runs later in this thread,
    // while context exists, with (true, the answer) once the server answered,
    // (true, false) for a right that cannot be tested (see above), and
    // (false, false) when the call failed.
    void testRightForObject(const Korrin::ACLTargetPtr& target, const Korrin::UserPtr& user,
                            const QString& rightName, QObject* context,
                            std::function<void(bool answered, bool granted)> done);
    Korrin::AccessControlList getACL(const QString& target, const QString& subject);
    bool setACL(const QString& target, const QString& subject, const Korrin::LongList& rights, qlonglong hSetId);

    // Local; they need the access rights helper.
    int subjectType(const QString& subject) const;
    QString subjectName(const QString& subject) const;
    Korrin::UserPtr subjectUser(const QString& subject) const;
    Korrin::GroupPtr subjectGroup(const QString& subject) const;
    Korrin::HierarchicalSet subjectHSet(const QString& subject) const;
    QString rightPrefix(const Korrin::ACLTargetPtr& target) const;
    bool isTargetInUserHierarchy(const Korrin::ACLTargetPtr& target, const Korrin::UserPtr& user) const;
    // Whether the user may change the lists of the target: the user's set,
    // or the set of one of the user's groups, ranks at or above the
    // target's. False for a null target or user.
    bool canModifyACLs(const Korrin::ACLTargetPtr& target, const Korrin::UserPtr& user) const;
    QString accessLevelName(const Vsr::CatalogItemPtr& item, const Korrin::LongList& rights) const;
    Korrin::AccessControlList makeACL(const Korrin::ACLTargetPtr& target, const QString& subject,
                                      const QStringList& rightSuffixes) const;
    Korrin::ACLList duplicateACLs(const Korrin::ACLList& acls, const VsrClient::CatalogItem* source,
                                  const VsrClient::CatalogItem* destination) const;

Q_SIGNALS:
    void loaded();
    // The platform added, changed or removed the access-control list of
    // the target for the subject: rights may have changed.
    void aclChanged(QString target, QString subject);

protected Q_SLOTS:
    void _loadGetRegisteredRightsSlot(Korrin::AccessRightList rightList);
    void _loadGetTargetTypesSlot(Korrin::StringStringMap typeMap);
    void _aclAddedSlot(QString target, QString subject);
    void _aclChangedSlot(QString target, QString subject);
    void _aclRemovedSlot(QString target, QString subject);

private:
    void _buildHelperIfReady();
    // Whether the right can be asked of the server; logs why not, once.
    bool _isTestable(const QString& rightName) const;
    void _answered();

    ACLManagerPrivate* d;
};

} // namespace VsrClient

#endif
