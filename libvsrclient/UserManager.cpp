/*
 * Keeps a client-side cache of users, groups, API keys and sessions in step with the server and
 * sends edit requests to it. load asks for four lists and then for the objects in them, while
 * d->pending counts the answers still due; at zero, _answered connects the server's pushes and
 * emits loaded(). From then on a push about a user, group or key goes through a Follower, which
 * fetches or removes per id in order, and session pushes work on the session cache without one.
 * The request methods leave the cache alone: a change shows up there through its push.
 */
#include <libvsrclient/UserManager.h>

#include <QtIce/QIceCallFailureLogger.h>
#include <QtIce/QIceObjectProxy.h>
#include <korrin/FunctionCallback.h>
#include <korrin/proxies_sessionManager.h>
#include <korrin/proxies_usermanager.h>

#include <Glacier2/Router.h>
#include <Ice/Ice.h>
#include <IceUtil/UUID.h>

#include <QCoreApplication>
#include <QPointer>
#include <QtDebug>

#include <functional>
#include <memory>
#include <utility>

namespace VsrClient
{

// The manager's state: proxies, caches and the helpers for asynchronous answers. The user, group
// and key caches never hold a null pointer, because the handlers that fill them return early on
// null; namesOf and namesById dereference the values on that ground.
class UserManagerPrivate
{
public:
    virtual ~UserManagerPrivate() = default;

    QSharedPointer<Korrin::ProxyUserManager> userManager;
    Korrin::AuthManagerPrx authManager;
    QSharedPointer<Korrin::ProxySessionManager> sessionManager;
    QHash<qlonglong, Korrin::UserPtr> users;
    QHash<qlonglong, Korrin::GroupPtr> groups;
    QHash<qlonglong, Korrin::ApiKeyPtr> apiKeys;
    // Keyed by the name in the session proxy's Ice identity, as read in _requestSessionInfo. The
    // session pushes are looked up by the same text.
    QHash<QString, Korrin::SessionInfo> sessions;
    // Answers the initial load still waits for. It is 0 before load and again once loading has
    // completed, so a session answer that comes later is not counted.
    int pending = 0;

    // Follows the pushes about one kind of object. The pushes about one id
    // are handled one after the other, in the order they came: a fetch
    // waits for the fetch before it, a removal for the fetches before it.
    // Answers of concurrent fetches may come back in any order, and a
    // userAdded answered after the userChanged that followed it would
    // never be announced; a fetch answered after a removal would bring the
    // object back.
    template<class Ptr>
    class Follower
    {
    public:
        // Manager method that receives the fetched object. A null Handler in the step list stands
        // for a removal.
        typedef void (UserManager::*Handler)(Ptr);
        // Starts the fetch of one id; answered or failed, exactly once.
        typedef std::function<void(Ice::Long, std::function<void(Ptr)>, std::function<void()>)> Fetch;
        // Drops the cached object. It has no answer to wait for, so next can go straight on to the
        // following step.
        typedef std::function<void(Ice::Long)> Remove;

        Follower(UserManager* manager, Fetch fetch, Remove remove) :
            _manager(manager),
            _fetch(std::move(fetch)),
            _remove(std::move(remove))
        {
        }

        void fetch(Ice::Long id, Handler handler) { push(id, handler); }
        void remove(Ice::Long id) { push(id, nullptr); }

    private:
        void push(Ice::Long id, Handler handler)
        {
            // Creates an empty list for an id without steps. Equal pushes are not merged: two
            // changes of one id lead to two fetches.
            QList<Handler>& steps = _steps[id];
            steps.append(handler);
            // With more than one step, the first is still waiting for its answer, and that answer
            // calls next. Starting here as well would run two fetches of one id side by side.
            if(steps.size() == 1)
            {
                next(id);
            }
        }

        // Runs the steps of id from the first, until one has to wait.
        void next(Ice::Long id)
        {
            // Example: added, changed and removed arrive for id 7 before any answer. The list is
            // then [add, change, null] with only the first fetch running. Its answer runs the add
            // handler and starts the second fetch; that answer runs the change handler, after
            // which the removal runs at once and the empty entry is erased.
            for(;;)
            {
                // Looked up afresh on each turn, because _remove emits a signal whose receivers
                // may cause further pushes, and an iterator kept across that call could be
                // invalid.
                const auto it = _steps.find(id);
                if(it == _steps.end())
                {
                    return;
                }
                // An empty list means that all steps are done. Erasing the entry keeps the hash
                // from growing with every id that was ever pushed.
                if(it.value().isEmpty())
                {
                    _steps.erase(it);
                    return;
                }
                if(!it.value().first())
                {
                    // Taken off before _remove runs, so that the list no longer shows a finished
                    // step while the signal's receivers are at work.
                    it.value().removeFirst();
                    _remove(id);
                    continue;
                }
                _fetch(
                    id,
                    [this, id](Ptr object) {
                        // The step stays at the front until its answer is here. That is what makes
                        // push wait: while a fetch runs, the list is never empty.
                        const Handler handler = _steps[id].takeFirst();
                        (_manager->*handler)(object);
                        next(id);
                    },
                    [this, id]() {
                        // A failed fetch drops its step without calling the handler, so the cache
                        // keeps what it had and the steps behind it still get their turn.
                        _steps[id].removeFirst();
                        next(id);
                    });
                // The answer or the failure calls next again; going on here would start the next
                // step too early.
                return;
            }
        }

        UserManager* _manager;
        Fetch _fetch;
        Remove _remove;
        // Steps per id, the running one first. Different ids do not wait for each other.
        QHash<qlonglong, QList<Handler>> _steps;
    };

    std::unique_ptr<Follower<Korrin::UserPtr>> userFollower;
    std::unique_ptr<Follower<Korrin::GroupPtr>> groupFollower;
    std::unique_ptr<Follower<Korrin::ApiKeyPtr>> apiKeyFollower;

    // Session.getInfo answers on a thread of the Ice runtime; its answer is
    // handed to the application's thread, where the manager lives, and
    // dropped there when the manager is gone by then.
    class SessionInfoRequest : public IceUtil::Shared
    {
    public:
        SessionInfoRequest(UserManager* manager, const QString& sessionId) :
            _manager(manager),
            _sessionId(sessionId)
        {
        }

        void response(const Korrin::SessionInfo& info)
        {
            // The function gets its own copies of the pointer, the id and the info, as it runs
            // later, when this request object may already be gone.
            post([manager = _manager, id = _sessionId, info]() {
                if(manager)
                {
                    manager->_sessionInfoArrived(id, info);
                }
            });
        }

        void exception(const Ice::Exception& ex)
        {
            // Only the name is handed over: the exception is passed by reference and must not be
            // used after this callback returns.
            const QString reason = QIceCallFailureLogger::exceptionName(ex);
            post([manager = _manager, id = _sessionId, reason]() {
                if(manager)
                {
                    manager->_sessionInfoFailed(id, reason);
                }
            });
        }

    private:
        template<class F>
        static void post(F&& f)
        {
            // Without an application object there is no event loop to run the answer, so it is
            // dropped.
            if(QCoreApplication* app = QCoreApplication::instance())
            {
                // Queued even if the caller is already in the application's thread, so the answer
                // is never handled inside the call that asked for it. _loadSessionListSlot relies
                // on this when it counts.
                QMetaObject::invokeMethod(app, std::forward<F>(f), Qt::QueuedConnection);
            }
        }

        // Made in the manager's thread, only copied on the Ice thread and
        // read back in the manager's thread.
        QPointer<UserManager> _manager;
        // The key under which the arriving information is stored in the session cache.
        QString _sessionId;
    };
};

namespace
{

// As text, an id can be passed to QString::arg together with a name in one call. That fills all
// places in a single pass, so a name that contains "%2" is not replaced again.
QString idText(qlonglong id)
{
    return QString::number(id);
}

// Names in the order of ids, with unknown ids left out, so the result can be shorter than ids: for
// 3, 9, 4 with 9 unknown it holds two names. Positions in the two lists therefore need not match.
template<class Map>
QStringList namesOf(const Map& map, const Korrin::LongList& ids)
{
    QStringList names;
    for(Ice::Long id : ids)
    {
        const auto it = map.constFind(id);
        if(it != map.constEnd())
        {
            names.append(it.value()->name);
        }
    }
    return names;
}

template<class Map>
QHash<qlonglong, QString> namesById(const Map& map)
{
    QHash<qlonglong, QString> names;
    names.reserve(map.size());
    for(auto it = map.constBegin(); it != map.constEnd(); ++it)
    {
        names.insert(it.key(), it.value()->name);
    }
    return names;
}

// A load request's failure: logged as the binding does it, and counted as
// answered so that the load still completes.
#define VSRCLIENT_LOAD_FAILURE(op)                                                                                  \
    [this](QSharedPointer<Ice::Exception> exception) {                                                             \
        QIceCallFailureLogger(op, __FILE__, __LINE__, Q_FUNC_INFO)(exception);                                     \
        _answered();                                                                                               \
    }

} // namespace

UserManager::UserManager(QObject* parent) :
    QObject(parent),
    d(new UserManagerPrivate)
{
    // A failed fetch is logged as the binding does it and the next push
    // of the same id gets its turn.
    d->userFollower.reset(new UserManagerPrivate::Follower<Korrin::UserPtr>(
        this,
        [this](Ice::Long id, std::function<void(Korrin::UserPtr)> answer, std::function<void()> failed) {
            // Not checked for null: _connectPushes connects the slots that feed the followers only
            // when there is a user manager.
            d->userManager->begin_getUser(id, this, answer, [failed](QSharedPointer<Ice::Exception> exception) {
                QIceCallFailureLogger("getUser", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
                failed();
            });
        },
        [this](Ice::Long id) {
            // The signal goes out only if the id was cached, so a removal of an unknown id stays
            // silent. The entry is gone by then, and a receiver that calls hasUser gets false.
            if(d->users.remove(id) > 0)
            {
                Q_EMIT userRemoved(id);
            }
        }));
    d->groupFollower.reset(new UserManagerPrivate::Follower<Korrin::GroupPtr>(
        this,
        [this](Ice::Long id, std::function<void(Korrin::GroupPtr)> answer, std::function<void()> failed) {
            d->userManager->begin_getGroup(id, this, answer, [failed](QSharedPointer<Ice::Exception> exception) {
                QIceCallFailureLogger("getGroup", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
                failed();
            });
        },
        [this](Ice::Long id) {
            // Same rule as for users: first out of the cache, then the signal, and only for a
            // known group.
            if(d->groups.remove(id) > 0)
            {
                Q_EMIT groupRemoved(id);
            }
        }));
    d->apiKeyFollower.reset(new UserManagerPrivate::Follower<Korrin::ApiKeyPtr>(
        this,
        [this](Ice::Long id, std::function<void(Korrin::ApiKeyPtr)> answer, std::function<void()> failed) {
            d->userManager->begin_getApiKey(id, this, answer, [failed](QSharedPointer<Ice::Exception> exception) {
                QIceCallFailureLogger("getApiKey", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
                failed();
            });
        },
        [this](Ice::Long id) {
            if(d->apiKeys.remove(id) > 0)
            {
                Q_EMIT apiKeyRemoved(id);
            }
        }));
}

UserManager::~UserManager()
{
    delete d;
}

// Starts the initial load. Either proxy may be null; its lists then count as answered. If both are
// null, the four _answered calls bring pending to 0 and loaded() is emitted before load returns,
// so a receiver has to be connected beforehand.
void UserManager::load(const QSharedPointer<Korrin::ProxyUserManager>& userManager,
                       const Korrin::AuthManagerPrx& authManager,
                       const QSharedPointer<Korrin::ProxySessionManager>& sessionManager)
{
    d->userManager = userManager;
    d->authManager = authManager;
    d->sessionManager = sessionManager;
    // One for each list: sessions, users, groups and API keys. It must be set before the first
    // request or _answered call, as _answered ignores calls while the count is 0.
    d->pending = 4;

    if(d->sessionManager)
    {
        d->sessionManager->begin_getSessions(
            this, [this](Korrin::SessionList list) { _loadSessionListSlot(list); },
            VSRCLIENT_LOAD_FAILURE("getSessions"));
    }
    else
    {
        _answered();
    }
    if(d->userManager)
    {
        d->userManager->begin_getUsers(
            this, [this](Korrin::LongList ids) { _loadUsersSlot(ids); }, VSRCLIENT_LOAD_FAILURE("getUsers"));
        d->userManager->begin_getGroups(
            this, [this](Korrin::LongList ids) { _loadGroupsSlot(ids); }, VSRCLIENT_LOAD_FAILURE("getGroups"));
        d->userManager->begin_getApiKeys(
            this, [this](Korrin::LongList ids) { _loadApiKeysSlot(ids); }, VSRCLIENT_LOAD_FAILURE("getApiKeys"));
    }
    else
    {
        // Stands in for the answers to the users, groups and API keys lists, which are not
        // requested without a user manager.
        _answered();
        _answered();
        _answered();
    }
}

// Queries

Korrin::UserPtr UserManager::getUser(qlonglong id) const
{
    // An unknown id gives a null pointer, here as in getGroup and getApiKey.
    return d->users.value(id);
}

QString UserManager::userName(qlonglong id) const
{
    const Korrin::UserPtr user = d->users.value(id);
    return user ? user->name : QString();
}

QStringList UserManager::userNames(const Korrin::LongList& ids) const
{
    return namesOf(d->users, ids);
}

QHash<qlonglong, QString> UserManager::userNamesById() const
{
    return namesById(d->users);
}

QList<Korrin::UserPtr> UserManager::users() const
{
    // The order is that of the hash, which is arbitrary; a caller that shows the list has to sort
    // it.
    return d->users.values();
}

bool UserManager::hasUser(qlonglong id) const
{
    return d->users.contains(id);
}

Korrin::GroupPtr UserManager::getGroup(qlonglong id) const
{
    return d->groups.value(id);
}

QString UserManager::groupName(qlonglong id) const
{
    const Korrin::GroupPtr group = d->groups.value(id);
    return group ? group->name : QString();
}

QStringList UserManager::groupNames(const Korrin::LongList& ids) const
{
    return namesOf(d->groups, ids);
}

QHash<qlonglong, QString> UserManager::groupNamesById() const
{
    return namesById(d->groups);
}

QList<Korrin::GroupPtr> UserManager::groups() const
{
    return d->groups.values();
}

bool UserManager::hasGroup(qlonglong id) const
{
    return d->groups.contains(id);
}

Korrin::ApiKeyPtr UserManager::getApiKey(qlonglong id) const
{
    return d->apiKeys.value(id);
}

QString UserManager::apiKeyValue(qlonglong id) const
{
    const Korrin::ApiKeyPtr key = d->apiKeys.value(id);
    return key ? key->key : QString();
}

QList<qlonglong> UserManager::apiKeyIds() const
{
    return d->apiKeys.keys();
}

bool UserManager::hasApiKey(qlonglong id) const
{
    return d->apiKeys.contains(id);
}

QHash<QString, Korrin::SessionInfo> UserManager::sessions() const
{
    // The copy shares its data with the cache until one of them changes, so it is cheap to return
    // and does not follow later pushes.
    return d->sessions;
}

Korrin::SessionInfo UserManager::sessionInfo(const QString& sessionId) const
{
    const auto it = d->sessions.constFind(sessionId);
    if(it != d->sessions.constEnd())
    {
        return it.value();
    }
    // An unknown session is reported through values instead of an error: user id -1 and creation
    // time 0.
    Korrin::SessionInfo unknown;
    unknown.userId = -1;
    unknown.createdOn = 0;
    return unknown;
}

QHash<QString, Korrin::SessionInfo> UserManager::userSessions(qlonglong userId) const
{
    // The cache is keyed by session, so finding those of one user takes a pass over all of them. A
    // user may have several.
    QHash<QString, Korrin::SessionInfo> result;
    for(auto it = d->sessions.constBegin(); it != d->sessions.constEnd(); ++it)
    {
        if(it.value().userId == userId)
        {
            result.insert(it.key(), it.value());
        }
    }
    return result;
}

bool UserManager::isUserConnected(qlonglong userId) const
{
    // qAsConst keeps the loop from detaching the hash, which would copy it if a copy handed out by
    // sessions() is still around.
    for(const Korrin::SessionInfo& info : qAsConst(d->sessions))
    {
        if(info.userId == userId)
        {
            return true;
        }
    }
    return false;
}

// Requests

void UserManager::addGroup(const Korrin::GroupPtr& group)
{
    if(!d->userManager || !group)
    {
        qDebug().noquote() << tr("Could not add group: no group data or no user manager");
        return;
    }
    d->userManager->begin_addGroup(group, this, [this, group](Ice::Long id) {
        // The server answers with the new group's id, and 0 means that it was not added. On
        // success nothing is done here: the group enters the cache through the groupAdded push.
        if(id == 0)
        {
            Q_EMIT groupErrorOccured(tr("Could not add group %1. Please contact your administrator.").arg(group->name));
        }
    });
}

void UserManager::updateGroup(const Korrin::GroupPtr& group)
{
    if(!d->userManager || !group)
    {
        qDebug().noquote() << tr("Could not update group: no group data or no user manager");
        return;
    }
    d->userManager->begin_updateGroup(group, this, [this, group](bool updated) {
        if(!updated)
        {
            Q_EMIT groupErrorOccured(tr("Could not update group %1 (ID:%2)").arg(group->name, idText(group->id)));
        }
    });
}

void UserManager::deleteGroup(qlonglong id)
{
    if(!d->userManager)
    {
        return;
    }
    // Read before the request, because the group may have left the cache by the time the answer
    // comes. For an unknown id the name is empty, but the request is still sent.
    const QString name = groupName(id);
    d->userManager->begin_deleteGroup(id, this, [this, id, name](bool deleted) {
        if(!deleted)
        {
            Q_EMIT groupErrorOccured(
                tr("Could not delete group %1 (ID:%2).\nA group needs to be empty to be deleted.").arg(name, idText(id)));
        }
    });
}

// done is optional and gets the id together with the server's verdict. Without a user manager the
// method returns and done is not called.
void UserManager::deleteApiKey(qlonglong id, std::function<void(qlonglong, bool)> done)
{
    if(!d->userManager)
    {
        return;
    }
    d->userManager->begin_deleteApiKey(id, this, [id, done](bool deleted) {
        if(done)
        {
            done(id, deleted);
        }
    });
}

// The answer is tied to context instead of the manager, so context is required: without it,
// without a key or without a user manager nothing is sent and done is not called.
void UserManager::addApiKey(const Korrin::ApiKeyPtr& key, QObject* context, std::function<void(qlonglong)> done)
{
    if(!d->userManager || !key || !context)
    {
        return;
    }
    d->userManager->begin_addApiKey(key, context, [done](qint64 id) {
        if(done)
        {
            done(id);
        }
    });
}

void UserManager::updateApiKey(const Korrin::ApiKeyPtr& key, std::function<void(qlonglong, bool)> done)
{
    if(!d->userManager || !key)
    {
        return;
    }
    // Copied now, so that done reports the id the key had when the request was made, whatever the
    // caller does with the key object afterwards.
    const qlonglong id = key->id;
    d->userManager->begin_updateApiKey(key, this, [id, done](bool updated) {
        if(done)
        {
            done(id, updated);
        }
    });
}

void UserManager::deleteUser(qlonglong id)
{
    // The name serves the error text and also as a check: an id that is not cached, or a user
    // without a name, gives an empty string and no request is sent. deleteGroup has no such check.
    const QString name = userName(id);
    if(!d->userManager || name.isEmpty())
    {
        return;
    }
    d->userManager->begin_deleteUser(id, this, [this, id, name](bool deleted) {
        if(!deleted)
        {
            Q_EMIT userErrorOccured(tr("Could not delete user %1 (ID:%2)").arg(name, idText(id)));
        }
    });
}

void UserManager::cloneUser(const Korrin::UserPtr& user, const QString& password, int count)
{
    if(!d->userManager || !user)
    {
        qDebug().noquote() << tr("Could not clone user: no user data or no user manager");
        return;
    }
    // Name and id are copied for the error text, as the caller may alter the user object before
    // the answer comes.
    const QString name = user->name;
    const qlonglong id = user->id;
    d->userManager->begin_cloneUser(user, count, password, this, [this, name, id, count](Korrin::LongList ids) {
        // The server returns the ids of the clones, and anything but the requested number counts
        // as a failure. With count 3 and two ids returned, the error is emitted although two
        // clones exist.
        if(ids.size() != count)
        {
            Q_EMIT userErrorOccured(tr("Could not clone user %1 (ID:%2)").arg(name, idText(id)));
        }
    });
}

// The answer is tied to context, as in addApiKey. done also runs when the server refuses, with id
// 0 and after userErrorOccured has been emitted.
void UserManager::addUser(const Korrin::UserPtr& user, const QString& password, QObject* context,
                          std::function<void(qlonglong)> done)
{
    if(!d->userManager || !user || !context)
    {
        return;
    }
    const QString name = user->name;
    d->userManager->begin_addUser(user, password, context, [this, name, done](qint64 id) {
        if(id == 0)
        {
            Q_EMIT userErrorOccured(tr("Could not add user %1. Please contact your administrator.").arg(name));
        }
        // Comes after the error signal, so a receiver of the signal in the same thread has been
        // told before the caller goes on.
        if(done)
        {
            done(id);
        }
    });
}

// Works like addUser, with the server's yes or no passed to done; a refusal also emits
// userErrorOccured.
void UserManager::updateUser(const Korrin::UserPtr& user, const QString& password, QObject* context,
                             std::function<void(bool)> done)
{
    if(!d->userManager || !user || !context)
    {
        return;
    }
    const QString name = user->name;
    const qlonglong id = user->id;
    d->userManager->begin_updateUser(user, password, context, [this, name, id, done](bool updated) {
        if(!updated)
        {
            Q_EMIT userErrorOccured(tr("Could not update user %1 (ID:%2)").arg(name, idText(id)));
        }
        if(done)
        {
            done(updated);
        }
    });
}

// Sends the same request as updateUser but emits no error signal; the outcome goes to done alone.
// A failed call is logged and reported as false, so the caller cannot tell it from a refusal.
void UserManager::updateOwnAccount(const Korrin::UserPtr& user, const QString& password, QObject* context,
                                   std::function<void(bool)> done)
{
    if(!d->userManager || !user || !context)
    {
        return;
    }
    d->userManager->begin_updateUser(
        user, password, context,
        [done](bool updated) {
            if(done)
            {
                done(updated);
            }
        },
        [done](QSharedPointer<Ice::Exception> exception) {
            QIceCallFailureLogger("updateUser", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            if(done)
            {
                done(false);
            }
        });
}

void UserManager::checkOwnPassword(const QString& userName, const QString& password, QObject* context,
                                   std::function<void(PasswordCheck)> done)
{
    // The user manager's proxy is used only to find the Glacier2 router that the client goes
    // through: first the router set on the proxy itself, then the communicator's default one.
    const Ice::ObjectPrx shared = d->userManager ? d->userManager->iceObjectProxy() : Ice::ObjectPrx();
    Ice::RouterPrx routerBase = shared ? shared->ice_getRouter() : Ice::RouterPrx();
    if(!routerBase && shared)
    {
        routerBase = shared->ice_getCommunicator()->getDefaultRouter();
    }
    // Checked twice: when the outcome is known and again when the queued function runs, since
    // context may be destroyed in between.
    const QPointer<QObject> guard(context);
    const auto answer = [guard, done](PasswordCheck outcome) {
        if(!guard || !done)
        {
            return;
        }
        // Queued to context, so done runs in the thread of context and never inside
        // checkOwnPassword, not even for the early failure below.
        QMetaObject::invokeMethod(
            guard.data(),
            [guard, done, outcome] {
                if(guard)
                {
                    done(outcome);
                }
            },
            Qt::QueuedConnection);
    };
    // Without a router the password cannot be checked, which is Failed and not Refused. With a
    // null context, answer returns at once and nobody is told.
    if(!routerBase || !context)
    {
        answer(PasswordCheck::Failed);
        return;
    }
    // The router opens one session per client connection: the check needs
    // a connection of its own, which goes with its session.
    const Glacier2::RouterPrx router = Glacier2::RouterPrx::uncheckedCast(
        routerBase->ice_router(Ice::RouterPrx())->ice_connectionId("password-check-" + IceUtil::generateUUID()));
    // Ends the connection made for this check. The exceptions are swallowed because closing has no
    // influence on the outcome.
    const auto close = [router] {
        try
        {
            // Gives null if no connection was established, so closing does not open one first.
            if(const Ice::ConnectionPtr connection = router->ice_getCachedConnection())
            {
                connection->close(Ice::ConnectionCloseGracefully);
            }
        }
        catch(const Ice::Exception&)
        {
        }
    };
    // Tries to open a session with the given name and password; the router's reaction is the
    // check. Clearing the router on the proxy above makes this call go to the router directly, and
    // uncheckedCast makes no remote call, so nothing blocks here.
    Korrin::FunctionCallback<Glacier2::SessionPrx>::begin(
        [&](const Ice::CallbackPtr& callback) {
            return router->begin_createSession(userName.toStdString(), password.toStdString(), callback);
        },
        [router](const Ice::AsyncResultPtr& result) { return router->end_createSession(result); },
        [router, answer, close](const Glacier2::SessionPrx&) {
            // Answered before the clean-up: the password is already proven, and the caller need
            // not wait for the session to be destroyed. The connection is then closed whether or
            // not that succeeds.
            answer(PasswordCheck::Accepted);
            Korrin::FunctionCallback<bool>::begin(
                [&](const Ice::CallbackPtr& callback) { return router->begin_destroySession(callback); },
                [router](const Ice::AsyncResultPtr& result) {
                    // destroySession has no result, so true fills the place of one; an exception
                    // passes on to the handler below.
                    router->end_destroySession(result);
                    return true;
                },
                [close](bool) { close(); },
                [close](const Ice::Exception&) { close(); });
        },
        [answer, close](const Ice::Exception& exception) {
            close();
            // Only PermissionDeniedException says that the router rejected the login. Any other
            // exception, such as a lost connection or a session that could not be created, says
            // nothing about the password and becomes Failed.
            answer(dynamic_cast<const Glacier2::PermissionDeniedException*>(&exception) ? PasswordCheck::Refused
                                                                                         : PasswordCheck::Failed);
        });
}

// Asks the server directly and leaves the cache as it is, unlike getUser, which only reads the
// cache. done gets a null pointer when the call fails.
void UserManager::fetchUser(qlonglong id, QObject* context, std::function<void(Korrin::UserPtr)> done)
{
    if(!d->userManager || !context)
    {
        return;
    }
    d->userManager->begin_getUser(
        id, context,
        [done](Korrin::UserPtr user) {
            if(done)
            {
                done(user);
            }
        },
        [done](QSharedPointer<Ice::Exception> exception) {
            QIceCallFailureLogger("getUser", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            if(done)
            {
                done(Korrin::UserPtr());
            }
        });
}

void UserManager::disconnectUser(qlonglong userId)
{
    if(d->sessionManager)
    {
        // No answer is awaited; the sessions leave the cache when the userDisconnected push comes.
        d->sessionManager->begin_disconnectUser(userId);
    }
}

// Initial load

void UserManager::_loadSessionListSlot(Korrin::SessionList list)
{
    // Only a proxy whose information is asked for awaits an answer; a null
    // or an already cached one is answered at once.
    for(const Korrin::SessionPrx& prx : qAsConst(list))
    {
        // Counting after the request has been started is early enough: its answer is queued to the
        // application's thread and cannot be handled before this slot has returned.
        if(_requestSessionInfo(prx))
        {
            ++d->pending;
        }
    }
    // Accounts for the list itself, and comes last so that the count cannot reach 0 while sessions
    // are still being added to it.
    _answered();
}

void UserManager::_loadUsersSlot(Korrin::LongList ids)
{
    // The single requests are added before the list is counted as answered. If the list with two
    // ids is the last answer due, pending goes 1, 3, 2 and reaches 0 with the second user; the
    // other way round, loaded() would be emitted before the users are there.
    d->pending += ids.size();
    for(Ice::Long id : qAsConst(ids))
    {
        d->userManager->begin_getUser(
            id, this, [this](Korrin::UserPtr user) { _loadUserSlot(user); }, VSRCLIENT_LOAD_FAILURE("getUser"));
    }
    _answered();
}

void UserManager::_loadGroupsSlot(Korrin::LongList ids)
{
    d->pending += ids.size();
    for(Ice::Long id : qAsConst(ids))
    {
        d->userManager->begin_getGroup(
            id, this, [this](Korrin::GroupPtr group) { _loadGroupSlot(group); }, VSRCLIENT_LOAD_FAILURE("getGroup"));
    }
    _answered();
}

void UserManager::_loadApiKeysSlot(Korrin::LongList ids)
{
    d->pending += ids.size();
    for(Ice::Long id : qAsConst(ids))
    {
        d->userManager->begin_getApiKey(
            id, this, [this](Korrin::ApiKeyPtr key) { _loadApiKeySlot(key); }, VSRCLIENT_LOAD_FAILURE("getApiKey"));
    }
    _answered();
}

void UserManager::_loadUserSlot(Korrin::UserPtr user)
{
    // A null or duplicate user is rejected in there, but the answer is counted all the same, or
    // loading would never complete.
    _handleUserPtrSlot(user);
    _answered();
}

void UserManager::_loadGroupSlot(Korrin::GroupPtr group)
{
    _handleGroupPtrSlot(group);
    _answered();
}

void UserManager::_loadApiKeySlot(Korrin::ApiKeyPtr apiKey)
{
    _handleApiKeyPtr(apiKey);
    _answered();
}

// Storing and replacing objects

void UserManager::_handleUserPtrSlot(Korrin::UserPtr user)
{
    if(!user)
    {
        qDebug().noquote() << tr("Could not build user node. User data is null");
        return;
    }
    // The first object wins: a second one with the same id is neither stored nor announced.
    // Replacing is the task of _getUserUpdateSlot.
    if(d->users.contains(user->id))
    {
        qDebug().noquote() << tr("User with ID %1 already registered.").arg(user->id);
        return;
    }
    d->users.insert(user->id, user);
    // Also emitted for each user stored during the initial load, thus before loaded(). The user is
    // already in the cache, so receivers can look it up.
    Q_EMIT userAdded(user->id);
}

void UserManager::_handleGroupPtrSlot(Korrin::GroupPtr group)
{
    if(!group)
    {
        qDebug().noquote() << tr("Could not build group node. Group data is null");
        return;
    }
    if(d->groups.contains(group->id))
    {
        qDebug().noquote() << tr("Group with ID %1 already registered.").arg(group->id);
        return;
    }
    d->groups.insert(group->id, group);
    Q_EMIT groupAdded(group->id);
}

// Stores without a signal, unlike its counterparts for users and groups, so keys of the initial
// load are not announced one by one; _getApiKeySlot emits apiKeyAdded for the pushed ones.
void UserManager::_handleApiKeyPtr(const Korrin::ApiKeyPtr& apiKey)
{
    if(!apiKey)
    {
        qDebug().noquote() << tr("Could not build API key node. API key data is null");
        return;
    }
    if(d->apiKeys.contains(apiKey->id))
    {
        qDebug().noquote() << tr("API key with ID %1 already registered.").arg(apiKey->id);
        return;
    }
    d->apiKeys.insert(apiKey->id, apiKey);
}

void UserManager::_handleSessionProxySlot(Korrin::SessionPrx prx)
{
    // The return value only matters for counting during the initial load, and this slot serves the
    // sessionCreated push, which is connected after it.
    _requestSessionInfo(prx);
}

// Returns true only if getInfo was started, which means that _sessionInfoArrived or
// _sessionInfoFailed will follow. The caller may count an answer only in that case.
bool UserManager::_requestSessionInfo(const Korrin::SessionPrx& prx)
{
    if(!prx)
    {
        return false;
    }
    const QString sessionId = QString::fromStdString(prx->ice_getIdentity().name);
    if(d->sessions.contains(sessionId))
    {
        qDebug().noquote() << tr("Session %1 is already registered.").arg(sessionId);
        return false;
    }
    // Reference counted, so the request can outlive this method; the Ice callback keeps it until
    // the answer has come.
    IceUtil::Handle<UserManagerPrivate::SessionInfoRequest> request =
        new UserManagerPrivate::SessionInfoRequest(this, sessionId);
    try
    {
        QIceObjectProxy::withInvocationTimeout(prx)->begin_getInfo(
            Korrin::newCallback_Session_getInfo(request, &UserManagerPrivate::SessionInfoRequest::response,
                                                &UserManagerPrivate::SessionInfoRequest::exception));
    }
    catch(const Ice::Exception& ex)
    {
        // Ice reports a call it could not start through the callback; a
        // communicator already destroyed throws here instead.
        qCritical().noquote() << tr("Unhandled Exception %1 in begin_%2")
                                     .arg(QIceCallFailureLogger::exceptionName(ex), QStringLiteral("getInfo"));
        return false;
    }
    return true;
}

void UserManager::_sessionInfoArrived(const QString& sessionId, const Korrin::SessionInfo& info)
{
    // Stored before the signals, so that isUserConnected already gives the new state to whoever
    // reacts to userChanged.
    d->sessions.insert(sessionId, info);
    Q_EMIT userChanged(info.userId);
    Q_EMIT sessionAdded(sessionId);
    // During the initial load this is one of the awaited answers. It is counted after the signals,
    // so loaded() comes after the last session has been announced.
    if(d->pending != 0)
    {
        _answered();
    }
}

void UserManager::_sessionInfoFailed(const QString& sessionId, const QString& reason)
{
    qCritical().noquote() << tr("Unhandled Exception %1 in begin_%2").arg(reason, QStringLiteral("getInfo"))
                          << sessionId;
    // The session stays out of the cache, but its answer counts, so one failing session does not
    // hold up loaded().
    if(d->pending != 0)
    {
        _answered();
    }
}

void UserManager::_getUserUpdateSlot(Korrin::UserPtr user)
{
    if(!user)
    {
        qDebug().noquote() << tr("Could not build user node. User data is null");
        return;
    }
    // Replaces the cached object or, for an unknown id, adds it; in both cases userChanged is
    // emitted and not userAdded.
    d->users.insert(user->id, user);
    Q_EMIT userChanged(user->id);
}

void UserManager::_getGroupUpdateSlot(Korrin::GroupPtr group)
{
    if(!group)
    {
        qDebug().noquote() << tr("Could not build group node. Group data is null");
        return;
    }
    d->groups.insert(group->id, group);
    Q_EMIT groupChanged(group->id);
}

void UserManager::_getApiKeySlot(Korrin::ApiKeyPtr apiKey)
{
    if(!apiKey)
    {
        qDebug().noquote() << tr("Could not build API key node. API key data is null");
        return;
    }
    // Null is tested above although this call tests it too, because the id is read again for the
    // signal below.
    _handleApiKeyPtr(apiKey);
    Q_EMIT apiKeyAdded(apiKey->id);
}

void UserManager::_getApiKeyUpdateSlot(Korrin::ApiKeyPtr apiKey)
{
    if(!apiKey)
    {
        qDebug().noquote() << tr("Could not build API key node. API key data is null");
        return;
    }
    d->apiKeys.insert(apiKey->id, apiKey);
    Q_EMIT apiKeyChanged(apiKey->id);
}

// Pushes

void UserManager::_sessionCreatedSlot(QString sessionId)
{
    // First of two steps: the proxy goes to _handleSessionProxySlot, which asks it for its
    // information, and only that answer puts the session into the cache. The session manager is
    // set, since the push comes from it.
    d->sessionManager->begin_getSession(sessionId.toStdString(), this, &UserManager::_handleSessionProxySlot);
}

void UserManager::_sessionDestroyedSlot(QString sessionId)
{
    const auto it = d->sessions.find(sessionId);
    if(it == d->sessions.end())
    {
        return;
    }
    // Read before the erase, which invalidates the iterator; both signals follow the erase, so
    // receivers see the user without this session.
    const qlonglong userId = it.value().userId;
    d->sessions.erase(it);
    Q_EMIT userChanged(userId);
    Q_EMIT sessionRemoved(sessionId);
}

void UserManager::_userDisconnectedSlot(Ice::Long userId)
{
    // Loops over a separate list of keys, so removing entries from the cache does not disturb the
    // loop.
    for(const QString& sessionId : userSessions(userId).keys())
    {
        d->sessions.remove(sessionId);
        Q_EMIT sessionRemoved(sessionId);
    }
}

void UserManager::_userAddedSlot(Ice::Long userId)
{
    // Added and changed pushes of one user share a queue and make the same request; only the
    // handler differs. This one stores a new user and announces it.
    d->userFollower->fetch(userId, &UserManager::_handleUserPtrSlot);
}

void UserManager::_userChangedSlot(Ice::Long userId)
{
    d->userFollower->fetch(userId, &UserManager::_getUserUpdateSlot);
}

void UserManager::_userRemovedSlot(Ice::Long userId)
{
    // Waits behind fetches of the same id that are still running, so a late answer cannot bring
    // the user back.
    d->userFollower->remove(userId);
}

void UserManager::_groupAddedSlot(Ice::Long groupId)
{
    d->groupFollower->fetch(groupId, &UserManager::_handleGroupPtrSlot);
}

void UserManager::_groupChangedSlot(Ice::Long groupId)
{
    d->groupFollower->fetch(groupId, &UserManager::_getGroupUpdateSlot);
}

void UserManager::_groupRemovedSlot(Ice::Long groupId)
{
    d->groupFollower->remove(groupId);
}

void UserManager::_apiKeyAddedSlot(Ice::Long apiKeyId)
{
    d->apiKeyFollower->fetch(apiKeyId, &UserManager::_getApiKeySlot);
}

void UserManager::_apiKeyChangedSlot(Ice::Long apiKeyId)
{
    d->apiKeyFollower->fetch(apiKeyId, &UserManager::_getApiKeyUpdateSlot);
}

void UserManager::_apiKeyRemovedSlot(Ice::Long apiKeyId)
{
    d->apiKeyFollower->remove(apiKeyId);
}

// Loading state

void UserManager::_answered()
{
    // Keeps an answer that is not part of a load from making the count negative or emitting
    // loaded() a second time.
    if(d->pending <= 0)
    {
        return;
    }
    if(--d->pending == 0)
    {
        // Pushes are connected before loaded() goes out, so a receiver that reacts by sending a
        // request gets the resulting push. Until then no push reaches the followers or the session
        // slots.
        _connectPushes();
        Q_EMIT loaded();
    }
}

void UserManager::_connectPushes()
{
    // A manager that is null is skipped, which is why the push slots can use their proxy without
    // testing it.
    if(Korrin::ProxySessionManager* sessions = d->sessionManager.data())
    {
        connect(sessions, &Korrin::ProxySessionManager::sessionCreated, this, &UserManager::_sessionCreatedSlot);
        connect(sessions, &Korrin::ProxySessionManager::sessionDestroyed, this, &UserManager::_sessionDestroyedSlot);
        connect(sessions, &Korrin::ProxySessionManager::userDisconnected, this, &UserManager::_userDisconnectedSlot);
    }
    if(Korrin::ProxyUserManager* users = d->userManager.data())
    {
        connect(users, &Korrin::ProxyUserManager::userAdded, this, &UserManager::_userAddedSlot);
        connect(users, &Korrin::ProxyUserManager::userChanged, this, &UserManager::_userChangedSlot);
        connect(users, &Korrin::ProxyUserManager::userRemoved, this, &UserManager::_userRemovedSlot);
        connect(users, &Korrin::ProxyUserManager::groupAdded, this, &UserManager::_groupAddedSlot);
        connect(users, &Korrin::ProxyUserManager::groupChanged, this, &UserManager::_groupChangedSlot);
        connect(users, &Korrin::ProxyUserManager::groupRemoved, this, &UserManager::_groupRemovedSlot);
        connect(users, &Korrin::ProxyUserManager::apiKeyAdded, this, &UserManager::_apiKeyAddedSlot);
        connect(users, &Korrin::ProxyUserManager::apiKeyChanged, this, &UserManager::_apiKeyChangedSlot);
        connect(users, &Korrin::ProxyUserManager::apiKeyRemoved, this, &UserManager::_apiKeyRemovedSlot);
    }
}

} // namespace VsrClient
