/*
 * Answers access-right questions on the client: right names become the server's ids, tests and
 * list changes go to the ACL proxy, and lists are built, translated and named locally. load()
 * fetches the registered rights and target types in two asynchronous calls; the helper that maps
 * names, ids and keys is built once both tables are there, and loaded() follows when both calls
 * have answered, even if one failed. Without the helper, right tests are refused and subject
 * lookups give invalid, null or unknown results. User, group and set details come from the
 * session's other managers.
 */
#include <libvsrclient/ACLManager.h>

#include <libvsrclient/CatalogItem.h>
#include <libvsrclient/FolderEntry.h>
#include <libvsrclient/HSetManager.h>
#include <libvsrclient/Session.h>
#include <libvsrclient/UserManager.h>

#include <QtIce/QIceCallFailureLogger.h>
#include <korrin/AccessRightsHelper.h>
#include <korrin/proxies_accessrights.h>

#include <IceUtil/Exception.h>

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QtDebug>

namespace VsrClient
{

// State of the manager. registeredRights and targetTypes are filled independently by the two
// answers to load(); accessRightsHelper stays null until both hold something.
class ACLManagerPrivate
{
public:
    virtual ~ACLManagerPrivate() = default;

    QSharedPointer<Korrin::ProxyACLManager> aclManager;
    // Number of load requests still without an answer. It goes from 2 to 0, and loaded() is sent
    // on reaching 0.
    int pending = 0;
    Korrin::AccessRightsHelper* accessRightsHelper = nullptr;
    Korrin::AccessRightList registeredRights;
    Korrin::StringStringMap targetTypes;
    // From the type name of a target to the start of its right names, for example folder to
    // veslora.folder.
    QHash<QString, QString> rightPrefixes;
    // Refused right tests already logged, so that a check run on every
    // selection change logs its cause once.
    bool missingHelperLogged = false;
    QSet<QString> unknownRightsLogged;
};

namespace
{

const char* const EntityEntryTargetType = "entityEntry";
const char* const TopologyEntryTargetType = "topologyEntry";
const char* const FolderTargetType = "folder";

// Rows of (entity-entry right, folder right) by which lists are copied
// between a folder and an item that is not one.
typedef QList<QPair<QString, QString>> RightTranslation;

// Read in both directions by duplicateACLs: the right veslora.folder.delete becomes
// veslora.entityentry.use on the way from a folder to an item, and the reverse on the way back. A
// right without a row cannot be carried over.
const RightTranslation& rightTranslation()
{
    static const RightTranslation table{
        { QStringLiteral("veslora.entityentry.read"), QStringLiteral("veslora.folder.read") },
        { QStringLiteral("veslora.entityentry.updateentry"), QStringLiteral("veslora.folder.updatefolder") },
        { QStringLiteral("veslora.entityentry.use"), QStringLiteral("veslora.folder.delete") },
        { QStringLiteral("veslora.entityentry"), QStringLiteral("veslora.folder") },
    };
    return table;
}

// The managers of the session: of the one that created this manager (its
// parent), or else those beside this manager, or else those of the session
// published for the process.
template<class M>
M* sessionManager(const QObject* self, M* (Session::*getter)() const)
{
    if(const Session* session = qobject_cast<const Session*>(self->parent()))
    {
        return (session->*getter)();
    }
    if(self->parent())
    {
        // Only direct children count, so managers nested deeper under the parent are not picked
        // up. With such a parent the process session is not tried, even when nothing is found.
        return self->parent()->findChild<M*>(QString(), Qt::FindDirectChildrenOnly);
    }
    const Session* session = Session::instance();
    return session ? (session->*getter)() : nullptr;
}

// Differs from sessionManager for a parent that is not a session: the current user is then taken
// from the session published for the process. Null when there is none.
Korrin::UserPtr sessionCurrentUser(const QObject* self)
{
    const Session* session = qobject_cast<const Session*>(self->parent());
    if(!session)
    {
        session = Session::instance();
    }
    return session ? session->currentUser() : Korrin::UserPtr();
}

} // namespace

ACLManager::ACLManager(QObject* parent) :
    QObject(parent),
    d(new ACLManagerPrivate)
{
    d->rightPrefixes.insert(QLatin1String(EntityEntryTargetType), QStringLiteral("veslora.entityentry"));
    d->rightPrefixes.insert(QLatin1String(TopologyEntryTargetType), QStringLiteral("veslora.topologyentry"));
    d->rightPrefixes.insert(QLatin1String(FolderTargetType), QStringLiteral("veslora.folder"));
}

ACLManager::~ACLManager()
{
    delete d;
}

void ACLManager::load(const QSharedPointer<Korrin::ProxyACLManager>& aclManager)
{
    d->aclManager = aclManager;
    // Set before the requests are sent, so that an answer always finds the full count to reduce.
    d->pending = 2;
    if(!d->aclManager)
    {
        // Without a proxy both requests count as answered at once, so loaded() is emitted before
        // load() returns. Listeners must be connected before the call.
        _answered();
        _answered();
        return;
    }
    // A failed request is logged as the binding does it and counted as
    // answered: the session waits for loaded().
    d->aclManager->begin_getRegisteredRights(
        this, [this](Korrin::AccessRightList rights) { _loadGetRegisteredRightsSlot(rights); },
        [this](QSharedPointer<Ice::Exception> exception) {
            QIceCallFailureLogger("getRegisteredRights", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            _answered();
        });
    d->aclManager->begin_getTargetTypes(
        this, [this](Korrin::StringStringMap types) { _loadGetTargetTypesSlot(types); },
        [this](QSharedPointer<Ice::Exception> exception) {
            QIceCallFailureLogger("getTargetTypes", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            _answered();
        });
}

Korrin::AccessRightsHelper* ACLManager::accessRightsHelper() const
{
    return d->accessRightsHelper;
}

// Remote operations

bool ACLManager::testRightForObject(const Korrin::ACLTargetPtr& target, const Korrin::UserPtr& user,
                                    const QString& rightName)
{
    // Tested first, so a right that is unknown, or asked for before loading, gives false without a
    // server call.
    if(!_isTestable(rightName))
    {
        return false;
    }
    if(!d->aclManager)
    {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    // The server works with numeric ids. The helper can be used here because _isTestable has just
    // confirmed both it and the right. This call blocks until the server answers.
    return d->aclManager->testRightForObject(target, user, d->accessRightsHelper->rightId(rightName));
}

void ACLManager::testRightForObject(const Korrin::ACLTargetPtr& target, const Korrin::UserPtr& user,
                                    const QString& rightName, QObject* context,
                                    std::function<void(bool answered, bool granted)> done)
{
    // Without a receiver or a callback nobody could take the answer, so no request is sent.
    if(!context || !done)
    {
        return;
    }
    // Answers that need no call still come later, as a call's would.
    const auto answerLater = [context, done](bool answered, bool granted) {
        // A queued call is delivered from the event loop of the context's thread and is dropped if
        // context is destroyed first, so done does not run for a receiver that is gone.
        QMetaObject::invokeMethod(
            context, [done, answered, granted] { done(answered, granted); }, Qt::QueuedConnection);
    };
    if(!_isTestable(rightName))
    {
        // A right that cannot be tested is a definite refusal, hence answered is true. A missing
        // proxy, target or user, and a failed call, report answered as false, so the receiver can
        // tell no from unknown.
        answerLater(true, false);
        return;
    }
    if(!d->aclManager || !target || !user)
    {
        answerLater(false, false);
        return;
    }
    d->aclManager->begin_testRightForObject(
        target, user, d->accessRightsHelper->rightId(rightName), context,
        [done](bool granted) { done(true, granted); },
        [done](QSharedPointer<Ice::Exception> exception) {
            QIceCallFailureLogger("testRightForObject", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            done(false, false);
        });
}

Korrin::AccessControlList ACLManager::getACL(const QString& target, const QString& subject)
{
    if(!d->aclManager)
    {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    return d->aclManager->getACL(target, subject);
}

// Passes the list on to the server. Nothing is stored here; the change shows when the server's
// push arrives as aclChanged.
bool ACLManager::setACL(const QString& target, const QString& subject, const Korrin::LongList& rights,
                        qlonglong hSetId)
{
    if(!d->aclManager)
    {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    return d->aclManager->setACL(target, subject, rights, hSetId);
}

// Local operations

int ACLManager::subjectType(const QString& subject) const
{
    // Without the helper the subject's string cannot be parsed, which looks the same to the user
    // of this method as a malformed one.
    if(!d->accessRightsHelper)
    {
        return Korrin::AccessRightsHelper::SubjectInvalid;
    }
    return d->accessRightsHelper->subjectFromString(subject).first;
}

// Turns a subject key into text for display. The helper splits it into a kind and an id, and the
// id is looked up in the manager for that kind; a missing manager or an unknown id gives the same
// invalid text.
QString ACLManager::subjectName(const QString& subject) const
{
    const QString invalid = tr("ERROR:Invalid");
    if(!d->accessRightsHelper)
    {
        return invalid;
    }
    const auto parsed = d->accessRightsHelper->subjectFromString(subject);
    switch(parsed.first)
    {
    case Korrin::AccessRightsHelper::SubjectUser:
    {
        const UserManager* users = sessionManager(this, &Session::userManager);
        const Korrin::UserPtr user = users ? users->getUser(parsed.second) : Korrin::UserPtr();
        return user ? tr("User/%1").arg(user->name) : invalid;
    }
    case Korrin::AccessRightsHelper::SubjectGroup:
    {
        const UserManager* users = sessionManager(this, &Session::userManager);
        const Korrin::GroupPtr group = users ? users->getGroup(parsed.second) : Korrin::GroupPtr();
        return group ? tr("Group/%1").arg(group->name) : invalid;
    }
    case Korrin::AccessRightsHelper::SubjectHierarchicalSet:
    {
        const HSetManager* sets = sessionManager(this, &Session::hSetManager);
        if(!sets)
        {
            return invalid;
        }
        const Korrin::HierarchicalSet set = sets->hSet(parsed.second);
        // Sets are returned by value, so one that was not found is recognised by its id of -1 and
        // not by a null.
        return set.id == -1 ? invalid : tr("HSet/%1").arg(set.name);
    }
    case Korrin::AccessRightsHelper::SubjectOthers:
        return tr("Everyone");
    case Korrin::AccessRightsHelper::SubjectInvalid:
        break;
    }
    return invalid;
}

Korrin::UserPtr ACLManager::subjectUser(const QString& subject) const
{
    if(!d->accessRightsHelper)
    {
        return Korrin::UserPtr();
    }
    const auto parsed = d->accessRightsHelper->subjectFromString(subject);
    const UserManager* users = sessionManager(this, &Session::userManager);
    // The kind has to match as well: the id of a group subject could also belong to some user, and
    // without the test that user would be returned.
    if(parsed.first != Korrin::AccessRightsHelper::SubjectUser || !users)
    {
        return Korrin::UserPtr();
    }
    return users->getUser(parsed.second);
}

Korrin::GroupPtr ACLManager::subjectGroup(const QString& subject) const
{
    if(!d->accessRightsHelper)
    {
        return Korrin::GroupPtr();
    }
    const auto parsed = d->accessRightsHelper->subjectFromString(subject);
    const UserManager* users = sessionManager(this, &Session::userManager);
    if(parsed.first != Korrin::AccessRightsHelper::SubjectGroup || !users)
    {
        return Korrin::GroupPtr();
    }
    return users->getGroup(parsed.second);
}

Korrin::HierarchicalSet ACLManager::subjectHSet(const QString& subject) const
{
    const HSetManager* sets = sessionManager(this, &Session::hSetManager);
    // Stays -1 when the helper is missing or the subject is no set, and so leads to the unknown
    // set below.
    qlonglong id = -1;
    if(d->accessRightsHelper)
    {
        const auto parsed = d->accessRightsHelper->subjectFromString(subject);
        if(parsed.first == Korrin::AccessRightsHelper::SubjectHierarchicalSet)
        {
            id = parsed.second;
        }
    }
    if(sets && id != -1)
    {
        return sets->hSet(id);
    }
    // Gives callers a set they can examine like any other: an id of -1 and the unknown rank
    // instead of uninitialised values.
    Korrin::HierarchicalSet unknown;
    unknown.id = -1;
    unknown.rank = HSetManager::UnknownRank;
    return unknown;
}

QString ACLManager::rightPrefix(const Korrin::ACLTargetPtr& target) const
{
    if(!d->accessRightsHelper)
    {
        return QString();
    }
    // The result is empty for a target type without an entry in rightPrefixes.
    const QString typeName = d->accessRightsHelper->targetDetailsFromObject(target).first;
    return d->rightPrefixes.value(typeName);
}

// Tells whether the target stands at or below the user's own set or the set of one of the user's
// groups. Throws on a null target or user, unlike canModifyACLs, which answers false.
bool ACLManager::isTargetInUserHierarchy(const Korrin::ACLTargetPtr& target, const Korrin::UserPtr& user) const
{
    if(!target || !user)
    {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    const HSetManager* sets = sessionManager(this, &Session::hSetManager);
    const auto rankOf = [sets](qlonglong hSetId) {
        return sets ? sets->hSet(hSetId).rank : HSetManager::UnknownRank;
    };
    const qlonglong targetRank = rankOf(target->hSetId);
    // A lower rank number stands higher. A user of rank 1 reaches targets of rank 1 and 2; a
    // target of rank 0 is reached only through a group whose set has rank 0.
    if(targetRank >= rankOf(user->hSetId))
    {
        return true;
    }
    const UserManager* users = sessionManager(this, &Session::userManager);
    for(Ice::Long groupId : user->groups)
    {
        const Korrin::GroupPtr group = users ? users->getGroup(groupId) : Korrin::GroupPtr();
        // A group the client does not know gives the user no place.
        if(group && targetRank >= rankOf(group->hSetId))
        {
            return true;
        }
    }
    return false;
}

bool ACLManager::canModifyACLs(const Korrin::ACLTargetPtr& target, const Korrin::UserPtr& user) const
{
    // The null tests must come first, since isTargetInUserHierarchy throws on null.
    return target && user && isTargetInUserHierarchy(target, user);
}

// Gives the list of rights one of three names. The levels are tried from the strongest down, and
// what fits neither pattern is custom.
QString ACLManager::accessLevelName(const Vsr::CatalogItemPtr& item, const Korrin::LongList& rights) const
{
    const QString custom = tr("Custom access");
    if(!d->accessRightsHelper)
    {
        return custom;
    }
    const QString prefix = rightPrefix(item);
    // The bare prefix is itself a right: for a folder, veslora.folder alone makes the manager
    // level.
    if(d->accessRightsHelper->matchesNameList(rights, QStringList{ prefix }))
    {
        return tr("Manager");
    }
    QStringList names;
    // Entries and folders name their rights differently, so each kind has its own set of three
    // that counts as shared.
    if(Vsr::EntryPtr::dynamicCast(item))
    {
        names << prefix + QLatin1String(".read") << prefix + QLatin1String(".updateentry")
              << prefix + QLatin1String(".use");
    }
    else if(Vsr::FolderPtr::dynamicCast(item))
    {
        names << prefix + QLatin1String(".read") << prefix + QLatin1String(".delete")
              << prefix + QLatin1String(".updatefolder");
    }
    // An item of another kind has no shared level: an empty list of names
    // would call a list without any right "Shared".
    if(!names.isEmpty() && d->accessRightsHelper->matchesNameList(rights, names))
    {
        return tr("Shared");
    }
    return custom;
}

// Builds a list for the target without sending it; setACL does that. Without the helper only the
// subject is filled in, the target and rights stay empty and the set stays -1.
Korrin::AccessControlList ACLManager::makeACL(const Korrin::ACLTargetPtr& target, const QString& subject,
                                              const QStringList& rightSuffixes) const
{
    Korrin::AccessControlList acl;
    acl.subject = subject;
    acl.hSetId = -1;
    if(!d->accessRightsHelper)
    {
        return acl;
    }
    const QString prefix = rightPrefix(target);
    QStringList names;
    for(const QString& suffix : rightSuffixes)
    {
        // The suffix is joined as it is and must bring its own dot: .read for a folder becomes
        // veslora.folder.read. For a target type without a prefix the suffix has to be the full
        // name.
        names.append(prefix.isEmpty() ? suffix : prefix + suffix);
    }
    acl.target = d->accessRightsHelper->targetKeyFromObject(target);

    // The set of the current user or of one of the user's groups, the one
    // ranked highest (lowest rank); the first of equals.
    const Korrin::UserPtr user = sessionCurrentUser(this);
    const HSetManager* sets = sessionManager(this, &Session::hSetManager);
    if(user && sets)
    {
        // Starts with the user's own set. With that at rank 3 and two groups at rank 1, the first
        // group's set is chosen, because the strict comparison does not let an equal rank replace
        // it. Groups unknown to the client are skipped.
        Korrin::HierarchicalSet best = sets->hSet(user->hSetId);
        const UserManager* users = sessionManager(this, &Session::userManager);
        for(Ice::Long groupId : user->groups)
        {
            const Korrin::GroupPtr group = users ? users->getGroup(groupId) : Korrin::GroupPtr();
            if(!group)
            {
                continue;
            }
            const Korrin::HierarchicalSet candidate = sets->hSet(group->hSetId);
            if(candidate.rank < best.rank)
            {
                best = candidate;
            }
        }
        acl.hSetId = best.id;
    }
    acl.rights = d->accessRightsHelper->rightsFromNameList(names);
    return acl;
}

// Copies lists from one item to another. The subject and set of each list are kept, the target
// becomes the destination, and rights are translated only when exactly one of the two items is a
// folder. Returns an empty list without a destination or the helper.
Korrin::ACLList ACLManager::duplicateACLs(const Korrin::ACLList& acls, const VsrClient::CatalogItem* source,
                                          const VsrClient::CatalogItem* destination) const
{
    if(!d->accessRightsHelper || !destination)
    {
        return Korrin::ACLList();
    }
    const bool fromFolder = qobject_cast<const FolderEntry*>(source) != nullptr;
    const bool toFolder = qobject_cast<const FolderEntry*>(destination) != nullptr;
    const QString targetKey = d->accessRightsHelper->targetKeyFromObject(destination->aclTarget());

    Korrin::ACLList copies;
    copies.reserve(acls.size());
    for(const Korrin::AccessControlList& acl : acls)
    {
        Korrin::AccessControlList copy = acl;
        // Each copy must carry the destination's key, otherwise storing it would concern the
        // source again.
        copy.target = targetKey;
        if(fromFolder != toFolder)
        {
            // The rights are refilled one by one in the destination's terms. If none can be
            // translated, the copy is still returned, with no rights in it.
            copy.rights.clear();
            for(Ice::Long right : acl.rights)
            {
                const QString name = d->accessRightsHelper->rightName(right);
                QString translated;
                for(const auto& row : rightTranslation())
                {
                    // The table is searched on the source's side and the other side is taken as
                    // the result.
                    const QString& from = fromFolder ? row.second : row.first;
                    if(from == name)
                    {
                        translated = fromFolder ? row.first : row.second;
                        break;
                    }
                }
                if(translated.isEmpty())
                {
                    qWarning().noquote() << tr("Right %1 unknown, it will not be copied").arg(name);
                    continue;
                }
                const Ice::Long translatedId = d->accessRightsHelper->rightId(translated);
                // An id of 0 means that the server has not registered the translated name. It is
                // left out, as an id of 0 in the list would stand for no right.
                if(translatedId == 0)
                {
                    qWarning().noquote() << tr("Right %1 unknown, it will not be copied").arg(translated);
                    continue;
                }
                copy.rights.append(translatedId);
            }
        }
        copies.append(copy);
    }
    return copies;
}

bool ACLManager::_isTestable(const QString& rightName) const
{
    // A right that cannot be named to the server is not held: granting it
    // would open the client's doors whenever the rights failed to load.
    if(!d->accessRightsHelper)
    {
        if(!d->missingHelperLogged)
        {
            d->missingHelperLogged = true;
            qWarning().noquote() << tr("The access rights are not loaded: right %1 is refused").arg(rightName);
        }
        return false;
    }
    // Refused here because rightId would have no usable id to send. Each unknown name is logged
    // once, so a second unknown right is still reported.
    if(!d->accessRightsHelper->hasRight(rightName))
    {
        if(!d->unknownRightsLogged.contains(rightName))
        {
            d->unknownRightsLogged.insert(rightName);
            qWarning().noquote() << tr("Right %1 is not registered by the server: it is refused").arg(rightName);
        }
        return false;
    }
    return true;
}

// Loading

void ACLManager::_loadGetRegisteredRightsSlot(Korrin::AccessRightList rightList)
{
    d->registeredRights = rightList;
    // The helper is built before the answer is counted, so whoever reacts to loaded() already
    // finds it. The slot for the target types keeps the same order.
    _buildHelperIfReady();
    _answered();
}

void ACLManager::_loadGetTargetTypesSlot(Korrin::StringStringMap typeMap)
{
    d->targetTypes = typeMap;
    _buildHelperIfReady();
    _answered();
}

// The manager keeps no lists, so nothing it holds follows these pushes.
void ACLManager::_aclAddedSlot(QString target, QString subject)
{
    // Added, changed and removed lists reach listeners as the same signal. They have to fetch the
    // list again to learn what it now contains.
    Q_EMIT aclChanged(target, subject);
}

void ACLManager::_aclChangedSlot(QString target, QString subject)
{
    Q_EMIT aclChanged(target, subject);
}

void ACLManager::_aclRemovedSlot(QString target, QString subject)
{
    Q_EMIT aclChanged(target, subject);
}

// Called after each of the two answers, which may arrive in either order; the later one does the
// work. An empty table counts as not received, and a helper that exists is kept.
void ACLManager::_buildHelperIfReady()
{
    if(d->accessRightsHelper || d->registeredRights.isEmpty() || d->targetTypes.isEmpty())
    {
        return;
    }
    try
    {
        d->accessRightsHelper = new Korrin::AccessRightsHelper(d->registeredRights, d->targetTypes, this);
    }
    catch(const IceUtil::NullHandleException&)
    {
        // The helper stays null after this, so right tests are refused, but the answer is still
        // counted and loading completes.
        qWarning().noquote() << tr("The server registered a null access right");
    }
}

void ACLManager::_answered()
{
    // Ignores an answer that arrives when none is awaited, which would otherwise push the count
    // below zero.
    if(d->pending <= 0)
    {
        return;
    }
    if(--d->pending == 0)
    {
        // The server's pushes are connected only after both requests have answered, so aclChanged
        // is not forwarded from them while loading. The proxy may be null here, when load() was
        // given none.
        if(Korrin::ProxyACLManager* acls = d->aclManager.data())
        {
            connect(acls, &Korrin::ProxyACLManager::aclAdded, this, &ACLManager::_aclAddedSlot);
            connect(acls, &Korrin::ProxyACLManager::aclChanged, this, &ACLManager::_aclChangedSlot);
            connect(acls, &Korrin::ProxyACLManager::aclRemoved, this, &ACLManager::_aclRemovedSlot);
        }
        Q_EMIT loaded();
    }
}

} // namespace VsrClient
