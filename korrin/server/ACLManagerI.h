#pragma once

#include <korrin/qiceobj_accessrights.h>
#include <korrin/usermanager.h>

#include <Ice/ObjectAdapter.h>

#include <QHash>
#include <QMutex>
#include <QPair>
#include <QStringList>

namespace Korrin
{

class ACLStorage;
class AccessRightsHelper;
class HSetManagerI;
class UserManagerI;

/// Answers whether a user holds a right on a target, stores access-control
/// lists under the level rules of the hierarchical sets, and publishes the
/// registered rights and target types. A client changes or removes a list
/// only with every right of the list (old and new) held on its target: a
/// caller never grants or takes away more than it holds.
class ACLManagerI : public _Korrin_ACLManager
{
    Q_OBJECT

public:
    ACLManagerI(ACLStorage* storage, HSetManagerI* hsetManager, UserManagerI* userManager,
                const Ice::ObjectAdapterPtr& adapter);
    ~ACLManagerI() override;

    AccessRightList getRegisteredRights(const Ice::Current& current) override;
    StringStringMap getTargetTypes(const Ice::Current& current) override;
    AccessControlList getACL(const QString& target, const QString& subject, const Ice::Current& current) override;
    StringList getSubjectsForTarget(const ACLTargetPtr& object, const Ice::Current& current) override;
    bool setACL(const QString& target, const QString& subject, const LongList& rights, Ice::Long hsetId,
                const Ice::Current& current) override;
    bool removeACL(const QString& target, const QString& subject, const Ice::Current& current = Ice::Current()) override;
    void targetRemoved(const QString& target, const Ice::Current& current = Ice::Current()) override;
    void subjectRemoved(const QString& subject, const Ice::Current& current = Ice::Current()) override;
    bool testRightForObject(const ACLTargetPtr& object, const UserPtr& user, Ice::Long right,
                            const Ice::Current& current) override;
    bool testRight(const QString& target, const UserPtr& user, Ice::Long right, const Ice::Current& current) override;

    void registerACLTargetType(const QString& sliceTypeId, const QString& typeName);
    void registerAccessRight(const QString& name);
    void initStorage();
    AccessRightsHelper* accessRightsHelper() const;
    ACLManagerPrx proxy() const;
    ACLList getACLsForTarget(const ACLTargetPtr& object);

    bool testRightForObject(const ACLTargetPtr& object, const UserPtr& user, const QString& rightName);
    bool testRight(const QString& target, const UserPtr& user, const QString& rightName);
    /// Stores a list for user (null: the server itself) without pushing a
    /// new list.
    bool setACL(const QString& target, const QString& subject, const LongList& rights, Ice::Long hsetId,
                const UserPtr& user);

    /// The target key of an object ("u.12"); empty for an unregistered type.
    QString targetKeyFromObject(const ACLTargetPtr& object);

    /// The caller's set of smallest rank among its own and its groups'
    /// sets; sets that do not exist take no part. -1 when none exists.
    Ice::Long _getUserTopHSetId(const UserPtr& user);

private slots:
    void _aclAddedSlot(QString target, QString subject);
    void _aclChangedSlot(QString target, QString subject);
    void _aclRemovedSlot(QString target, QString subject);

private:
    bool _canUserUpdateAcl(const QString& target, const QString& subject, const UserPtr& user);
    bool _holdsRights(const QString& target, const LongList& rights, const UserPtr& user);
    bool _setACL(const QString& target, const QString& subject, const LongList& rights, Ice::Long hsetId,
                 const UserPtr& user, bool silent);
    bool _testRight(const QStringList& targets, const UserPtr& user, Ice::Long right, Ice::Long maxRank);
    QStringList _targetsForObject(const ACLTargetPtr& object);
    /// The helper's details under _helperMutex: it caches derived types.
    QPair<QString, QString> _targetDetails(const ACLTargetPtr& object);
    UserPtr _caller(const Ice::Current& current, bool* refused);

    ACLStorage* _storage;
    HSetManagerI* _hsetManager;
    UserManagerI* _userManager;
    Ice::ObjectAdapterPtr _adapter;
    Ice::Identity _identity;
    AccessRightsHelper* _rightsHelper;
    QHash<QString, QString> _targetTypes;
    QMutex _helperMutex;
};

} // namespace Korrin
