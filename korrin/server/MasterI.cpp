/*
 * Brings a master up in two stages, serves its managers over Ice and tracks node daemons. The
 * constructor opens the settings, communicator, adapters, database and user manager; start() has
 * _init() build the remaining managers, then activates the adapters, so no request is dispatched
 * before the managers exist. A node enters by addNode(), which files a servant in _nodes and
 * signals a slot that starts a poller; removeNode() or the poller's report leads to _removeNode().
 * Ice threads and the master's own thread share _nodes and _pollers, so both are touched under
 * nodeTableLock().
 */
#include "MasterI.h"

#include "ACLManagerI.h"
#include <korrin/AccessRightsHelper.h>
#include "AuthManagerI.h"
#include "Constants.h"
#include "ForwarderGate.h"
#include "HSetManagerI.h"
#include "LoginPath.h"
#include "NodeInfoI.h"
#include "NodePoller.h"
#include "SessionManagerI.h"
#include "SqlACLStorage.h"
#include "SqlDatabase.h"
#include "SqlHSetStorage.h"
#include "SqlUserStorage.h"
#include "SystemProbe.h"
#include "UserManagerI.h"

#include <korrin/Instance.h>
#include <korrin/LoggerI.h>
#include <korrin/Logging.h>

#include <Ice/Ice.h>
#include <IceUtil/Exception.h>

#include <QReadWriteLock>
#include <QSettings>

#include <stdexcept>

namespace Korrin
{

namespace
{
// Set by the constructor and cleared as the destructor's last step, so instance() still answers
// while the managers are being deleted.
MasterI* theMaster = nullptr;

QReadWriteLock& nodeTableLock()
{
    static QReadWriteLock lock;
    return lock;
}

// Outlives the master: a delivery that fails while the master goes may
// still report to it.
ForwarderGate& forwarderGate()
{
    static ForwarderGate gate;
    return gate;
}

Ice::ObjectAdapterPtr createLoginAdapter(const Ice::CommunicatorPtr& communicator)
{
    const std::string name = MasterI::LoginAdapterName;
    // Without "Login.Endpoints" the result is a null handle, which lets the constructor finish;
    // _init() then logs the missing property and start() returns false.
    if (communicator->getProperties()->getProperty(name + ".Endpoints").empty()) {
        return Ice::ObjectAdapterPtr();
    }
    return communicator->createObjectAdapter(name);
}
} // namespace

const char* const MasterI::LoginAdapterName = "Login";

MasterI::MasterI() : _capabilitiesFlags(0)
{
    Instance* instance = Instance::instance();
    _settings = new QSettings(instance ? instance->configValue() : QString(), QSettings::IniFormat, this);
    if (theMaster) {
        qFatal("Only one Master instance allowed !");
    }
    Ice::InitializationData init;
    init.logger = new LoggerI;
    init.properties = instance ? instance->properties() : Ice::createProperties();
    _communicator = Ice::initialize(init);
    QtIce::setCommunicator(_communicator);

    _adapter = _communicator->createObjectAdapter("Master");
    _loginAdapter = createLoginAdapter(_communicator);
    _identity.name = "master";
    _adapter->add(this, _identity);

    // The group stays open, so every later key is relative to it: "loginSecret" in _init() reads
    // Korrin/loginSecret.
    _settings->beginGroup(QStringLiteral("Korrin"));
    if (!_loadAuthorizedNodeList()) {
        qFatal("Error while reading the node keys");
    }
    _database = new SqlDatabase(_settings->value(SettingsDefaultDb, defaultDatabasePath()).toString());
    _name = _settings->value(QStringLiteral("masterName"), QStringLiteral("Master")).toString();
    const VersionInfo* version = versionInfo();
    _probe = new SystemProbe(_name, _adapter, _settings->fileName(), version ? *version : VersionInfo());
    // Set before the user manager is built, so that instance() already finds this master from
    // there on. aclManager() stays null until _init() runs.
    theMaster = this;
    // addNode() raises the signal on an Ice thread, while this object lives in the thread that
    // built it. The slot is therefore queued to that thread's event loop, and the node's request
    // does not wait for the call back to the node.
    QObject::connect(this, &MasterI::nodeInfoAdded, this, &MasterI::_nodeInfoAddedSlot);
    _userManager = new UserManagerI(SqlUserStorage::create(_database), _adapter);
}

// The communicator is released here, not destroyed. A caller that has to destroy it must take a
// handle from communicator() before deleting the master, as MasterDaemon::run() does.
MasterI::~MasterI()
{
    QMap<QString, NodePoller*> pollers;
    {
        // The map is emptied under the lock but the threads are awaited outside it, so requests
        // that read the node table meanwhile are not held up.
        QWriteLocker locker(&nodeTableLock());
        pollers.swap(_pollers);
    }
    for (NodePoller* poller : qAsConst(pollers)) {
        QObject::disconnect(poller, nullptr, this, nullptr);
        // The pollers are deleted by hand here: wait() has to come first, and no event loop may be
        // left to carry out a deleteLater().
        QObject::disconnect(poller, &QThread::finished, poller, &QObject::deleteLater);
        poller->stop();
        poller->wait();
        delete poller;
    }
    {
        QWriteLocker locker(&nodeTableLock());
        _nodes.clear();
    }
    // No request may reach a manager once it is deleted: the adapters stop
    // dispatching and let go of every servant first.
    for (const Ice::ObjectAdapterPtr& adapter : { _loginAdapter, _adapter }) {
        if (!adapter) {
            continue;
        }
        try {
            adapter->destroy();
        } catch (const Ice::Exception&) {
            // The communicator is gone already: so are its adapters.
        }
    }
    // The gate outlives the master, so it is unhooked and its pointer to the session manager
    // cleared before that manager is deleted.
    QtIce::SubscriptionGate::set(nullptr);
    forwarderGate().configure(nullptr, 0);
    // Drops only the master's own handle; the servant goes with its last one.
    _authManager = 0;
    delete _sessionManager;
    delete _userManager;
    delete _aclManager;
    delete _probe;
    delete _database;
    delete _hsetManager;
    _loginAdapter = nullptr;
    _adapter = nullptr;
    _communicator = nullptr;
    theMaster = nullptr;
}

MasterI* MasterI::instance()
{
    return theMaster;
}

// _init() is virtual and runs from here rather than from the constructor, so that a derived
// class's override is the one called. When it returns false both adapters stay inactive, and the
// caller is left to delete the master.
bool MasterI::start()
{
    const bool ok = _init();
    if (ok) {
        _adapter->activate();
        _loginAdapter->activate();
    }
    return ok;
}

// Logs and returns false when a required setting is missing, and throws when a handle is null. An
// override that returns true must leave both adapters set, since start() activates them unchecked.
bool MasterI::_init()
{
    if (!_userManager) {
        qCCritical(lcKorrinMaster).noquote() << tr("User manager is not defined. Unable to start");
        return false;
    }
    if (!_loginAdapter) {
        qCCritical(lcKorrinMaster).noquote()
            << tr("%1.Endpoints is not set: the router's login objects need an adapter of their own. Unable to start")
                   .arg(QLatin1String(LoginAdapterName));
        return false;
    }
    // Built in order of need: the access-control manager takes the HSet manager and the user
    // manager, and the types and rights are registered before initStorage() runs.
    SqlHSetStorage* hsetStorage = new SqlHSetStorage(_database, this);
    _hsetManager = new HSetManagerI(hsetStorage, _adapter);

    SqlACLStorage* aclStorage = new SqlACLStorage(_database, this);
    _aclManager = new ACLManagerI(aclStorage, _hsetManager, _userManager, _adapter);
    _registerACLTargetTypes();
    _registerAccessRights();
    _aclManager->initStorage();

    if (!_adapter || !_communicator) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    // The router's login objects answer under a secret identity too, so
    // that a filter mistake alone does not open them to clients.
    const QString secret = _settings->value(QStringLiteral("loginSecret")).toString();
    if (!LoginPath::isValidSecret(secret)) {
        qCCritical(lcKorrinMaster).noquote()
            << tr("loginSecret is not set, or is shorter than 16 letters, digits, '-', '_' or '.': the router reaches "
                  "the login objects under it. Unable to start");
        return false;
    }
    // Both servants receive the same adapter and secret as the identities they are added under,
    // and receive them before they are added.
    const LoginPath loginPath(_loginAdapter, secret);
    _authManager = new AuthManagerI(_settings->fileName(), _userManager);
    _authManager->setLoginPath(loginPath);
    _loginAdapter->add(_authManager, loginPath.identity("PermissionsVerifier"));

    _sessionManager = new SessionManagerI(_settings->fileName(), _authManager.get(), _userManager);
    _sessionManager->setLoginPath(loginPath);
    // The router calls create() by the login path; clients list and end
    // sessions through the master's adapter, where create() is refused.
    _loginAdapter->add(_sessionManager, loginPath.identity("SessionManager"));
    _adapter->add(_sessionManager, Ice::stringToIdentity("SessionManager"));
    // Bounded so that the 10,000 entries of a large catalog can each be
    // followed by one session.
    forwarderGate().configure(_sessionManager,
                              _settings->value(QStringLiteral("SessionManager/maxSubscriptions"), 50000).toInt());
    // The session manager is the context object of both connections, so they end when it is
    // deleted.
    QObject::connect(_sessionManager, &SessionManagerI::sessionDestroyed, _sessionManager,
                     [](const QString& sessionId) { forwarderGate().sessionEnded(sessionId); });
    QObject::connect(_sessionManager, &SessionManagerI::sessionRevoked, _sessionManager,
                     [](const QString& sessionId) { forwarderGate().sessionEnded(sessionId); });
    QtIce::SubscriptionGate::set(&forwarderGate());
    _authManagerIdentity = loginPath.identity("PermissionsVerifier");
    return true;
}

// The registered name is the Slice type id, not the C++ class name. An override must call this
// version too if the framework's own types are to stay registered.
void MasterI::_registerACLTargetTypes()
{
    _aclManager->registerACLTargetType(QString::fromStdString(User::ice_staticId()), AclTypeUser);
    _aclManager->registerACLTargetType(QString::fromStdString(Group::ice_staticId()), AclTypeGroup);
    _aclManager->registerACLTargetType(QString::fromStdString(ApiKey::ice_staticId()), AclTypeApiKey);
}

void MasterI::_registerAccessRights()
{
    for (const QString& right : { RightUserAdd, RightUserEdit, RightUserDelete, RightGroupAdd, RightGroupEdit,
                                  RightGroupDelete, RightGroupUsersAdd, RightGroupUsersRemove, RightApiKeyAdd,
                                  RightApiKeyEdit, RightApiKeyDelete, RightUserSession, RightUserDisconnect,
                                  RightUserPassword }) {
        _aclManager->registerAccessRight(right);
    }
}

AuthManagerI* MasterI::authManager() const
{
    return _authManager.get();
}

SessionManagerI* MasterI::sessionManager() const
{
    return _sessionManager;
}

UserManagerI* MasterI::userManager() const
{
    return _userManager;
}

ACLManagerI* MasterI::aclManager() const
{
    return _aclManager;
}

HSetManagerI* MasterI::hsetManager() const
{
    return _hsetManager;
}

Ice::ObjectAdapterPtr MasterI::adapter() const
{
    return _adapter;
}

Ice::ObjectAdapterPtr MasterI::loginAdapter() const
{
    return _loginAdapter;
}

Ice::CommunicatorPtr MasterI::communicator() const
{
    return _communicator;
}

MasterPrx MasterI::proxy() const
{
    if (!_adapter) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    return MasterPrx::uncheckedCast(_adapter->createProxy(_identity));
}

// Looks at the first endpoint alone. Throws out_of_range when the adapter has none, and a null
// handle exception when there is no adapter or the endpoint is not an IP one.
QString MasterI::endpointHost() const
{
    if (!_adapter) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    const Ice::EndpointSeq endpoints = _adapter->getEndpoints();
    if (endpoints.empty()) {
        throw std::out_of_range("the adapter has no endpoint");
    }
    const Ice::IPEndpointInfoPtr info = Ice::IPEndpointInfoPtr::dynamicCast(endpoints.front()->getInfo());
    if (!info) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    return QString::fromStdString(info->host);
}

AuthManagerPrx MasterI::getAuthManager(const Ice::Current& current)
{
    // The verifier answers password guesses: clients get no way to it.
    if (SessionManagerI::isClientRequest(current)) {
        return AuthManagerPrx();
    }
    if (!_loginAdapter || !_communicator) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    // The identity's category is the login secret, so whoever receives this proxy receives the
    // secret with it. The client check therefore has to come first.
    return AuthManagerPrx::uncheckedCast(_loginAdapter->createProxy(_authManagerIdentity));
}

SessionManagerPrx MasterI::getSessionManager(const Ice::Current&)
{
    if (!_adapter || !_communicator) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    // Built on the master's adapter under the plain identity, so unlike the verifier's proxy this
    // one does not carry the secret.
    return SessionManagerPrx::uncheckedCast(_adapter->createProxy(Ice::stringToIdentity("SessionManager")));
}

UserManagerPrx MasterI::getUserManager(const Ice::Current&)
{
    return _userManager->proxy();
}

ACLManagerPrx MasterI::getACLManager(const Ice::Current&)
{
    return _aclManager->proxy();
}

HSetManagerPrx MasterI::getHSetManager(const Ice::Current&)
{
    return _hsetManager->proxy();
}

VersionInfo MasterI::getKorrinVersionInfo(const Ice::Current&)
{
    return _probe->versionInfo();
}

SystemInfo MasterI::getSystemInfo(const Ice::Current&)
{
    return _probe->systemInfo();
}

ServiceInfo MasterI::getServiceInfo(const Ice::Current&)
{
    return _probe->serviceInfo();
}

QString MasterI::getName(const Ice::Current&)
{
    return _name;
}

Ice::Long MasterI::getCapabilitiesFlags(const Ice::Current&)
{
    return _capabilitiesFlags.loadAcquire();
}

void MasterI::setCapabilitiesFlags(Ice::Long flags)
{
    // Stored before the signal, so that a slot calling getCapabilitiesFlags() already reads the
    // new value.
    _capabilitiesFlags.storeRelease(flags);
    emit capabilitiesFlagsChanged(flags);
}

// For user 12 and group 7 this makes two entries: u.12 gets the user rights on itself, and the
// group rights on g.7. Both are filed with the caller's top HSet id, not the new user's.
void MasterI::grantNewUserRights(const UserPtr& user, const GroupPtr& group, const UserPtr& caller)
{
    if (!user || !group) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    const QString userKey = QStringLiteral("u.%1").arg(user->id);
    const QString groupKey = QStringLiteral("g.%1").arg(group->id);
    AccessRightsHelper* helper = _aclManager->accessRightsHelper();
    _aclManager->setACL(userKey, userKey, helper->rightsFromNameList({ RightUserEdit, RightUser }),
                        _aclManager->_getUserTopHSetId(caller), Ice::emptyCurrent);
    _aclManager->setACL(groupKey, userKey,
                        helper->rightsFromNameList({ RightGroupEdit, RightGroupUsersAdd, RightGroupUsersRemove }),
                        _aclManager->_getUserTopHSetId(caller), Ice::emptyCurrent);
}

// The right goes to the key's owner, not to the caller: key 5 of user 12, made by user 1, gives
// u.12 RightApiKeyEdit on k.5. The caller supplies just the HSet id, which is read directly, so a
// null caller is refused.
void MasterI::grantNewApiKeyRights(const ApiKeyPtr& key, const UserPtr& caller)
{
    if (!key || !caller) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    _aclManager->setACL(QStringLiteral("k.%1").arg(key->id), QStringLiteral("u.%1").arg(key->userId),
                        _aclManager->accessRightsHelper()->rightsFromNameList({ RightApiKeyEdit }), caller->hSetId,
                        Ice::emptyCurrent);
}

// ---- node registry ----

bool MasterI::_loadAuthorizedNodeList()
{
    // Qt numbers array entries from 1 in the file, so index 0 reads Korrin/authorizedNodes/1/key.
    // A missing or empty array is no error, but addNode() then refuses every node.
    const int size = _settings->beginReadArray(QStringLiteral("authorizedNodes"));
    if (size < 1) {
        _settings->endArray();
        return true;
    }
    for (int i = 0; i < size; ++i) {
        _settings->setArrayIndex(i);
        const QString key = _settings->value(QStringLiteral("key")).toString();
        // The early returns leave the array open, which has no effect later because the
        // constructor ends the process on false.
        if (key.isEmpty()) {
            qCCritical(lcKorrinMaster) << "The node key is empty.";
            return false;
        }
        if (_authorizedNodes.contains(key)) {
            qCCritical(lcKorrinMaster) << "The node key already exists:" << key;
            return false;
        }
        _authorizedNodes.append(key);
    }
    _settings->endArray();
    return true;
}

bool MasterI::addNode(const NodePrx& node, const QString& key, const Ice::Current& current)
{
    // Node daemons talk to the master directly; a request forwarded by the
    // router comes from a logged-in client, which must not pose as a node.
    if (SessionManagerI::isClientRequest(current)) {
        qCCritical(lcKorrinMaster).noquote() << tr("A node failed to authenticate with the following id: %1").arg(key);
        return false;
    }
    if (!_authorizedNodes.contains(key)) {
        qCCritical(lcKorrinMaster).noquote() << tr("A node failed to authenticate with the following id: %1").arg(key);
        return false;
    }
    {
        // A key holds one registration at a time. A node that restarts is refused until
        // removeNode() or its old poller's report has cleared the entry.
        QReadLocker locker(&nodeTableLock());
        if (_nodes.contains(key)) {
            locker.unlock();
            qCCritical(lcKorrinMaster).noquote() << tr("A node with key %1 is already connected").arg(key);
            return false;
        }
    }
    if (lcKorrinMaster().isDebugEnabled()) {
        qCDebug(lcKorrinMaster).noquote()
            << tr("New node : %1").arg(node ? QString::fromStdString(node->ice_toString()) : QString());
    }
    return _addNodeInfo(node, key);
}

bool MasterI::_addNodeInfo(const NodePrx& node, const QString& key)
{
    return _registerNodeInfo(new NodeInfoI(key, node));
}

// Takes over the servant: if the adapter's add() throws, it is deleted here, otherwise the shared
// pointer in _nodes calls deleteServant() once the last holder lets go. The table key is the
// servant's getName(), while addNode() and removeNode() look entries up by the node's key, so the
// two must be equal.
bool MasterI::_registerNodeInfo(NodeInfoI* servant)
{
    if (!_adapter) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    Ice::ObjectPrx proxy;
    try {
        proxy = _adapter->add(servant, servant->identity());
    } catch (...) {
        delete servant;
        throw;
    }
    const QString name = servant->getName(Ice::emptyCurrent);
    {
        QWriteLocker locker(&nodeTableLock());
        _nodes.insert(name, QSharedPointer<NodeInfoI>(servant, &NodeInfoI::deleteServant));
    }
    if (!proxy) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    // Signalled after the lock is released, because _nodeInfoAddedSlot() takes the same lock,
    // which is not recursive.
    emit nodeAdded(QString::fromStdString(proxy->ice_toString()));
    emit nodeInfoAdded(name);
    return true;
}

void MasterI::_nodeInfoAddedSlot(QString nodeKey)
{
    const QSharedPointer<NodeInfoI> info = _nodeInfo(nodeKey);
    // The node may have been removed between the signal and this slot; there is then nothing to
    // poll.
    if (!info) {
        return;
    }
    const NodePrx node = info->node();
    if (!node) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    // This is a remote call to the node, made with no lock held so that a slow node does not block
    // the table.
    const NodePrx ping = node->getPingNodeProxy();
    NodePoller* poller = new NodePoller(ping, nodeKey);
    {
        // Entered before start(), since receivedDisconnectSlot() ignores a report whose key has no
        // poller in the map.
        QWriteLocker locker(&nodeTableLock());
        _pollers.insert(nodeKey, poller);
    }
    QObject::connect(poller, &NodePoller::nodeDisconnected, this, &MasterI::receivedDisconnectSlot);
    // A poller frees itself once its thread ends, which is why _removeNode() stops it without
    // waiting or deleting.
    QObject::connect(poller, &QThread::finished, poller, &QObject::deleteLater);
    poller->start();
}

void MasterI::receivedDisconnectSlot(QString key)
{
    QWriteLocker locker(&nodeTableLock());
    // The report is queued from the poller's thread and may arrive after the node was removed;
    // with no poller under the key it is dropped.
    if (_pollers.contains(key)) {
        _removeNode(key);
    }
}

void MasterI::removeNode(const NodePrx& node, const QString& key, const Ice::Current& current)
{
    if (SessionManagerI::isClientRequest(current)) {
        return;
    }
    QWriteLocker locker(&nodeTableLock());
    const QSharedPointer<NodeInfoI> info = _nodes.value(key);
    // The proxy must be the registered one. NodeI takes a new UUID as its identity on each start,
    // so a late removal sent by an earlier run cannot remove the node now filed under the same
    // key.
    if (info && info->node() == node) {
        _removeNode(key);
    }
}

// The caller holds the write lock. A key that is not in the table is ignored, so a second removal
// does nothing. nodeRemoved goes out under the lock, so a directly connected slot must not call
// nodeInfos() or anything else that takes it.
void MasterI::_removeNode(const QString& key)
{
    QSharedPointer<NodeInfoI> info = _nodes.take(key);
    if (!info) {
        return;
    }
    NodePoller* poller = _pollers.take(key);
    if (poller) {
        poller->stop();
    }
    qCDebug(lcKorrinMaster).noquote() << tr("Node %1 disconnected").arg(key);
    // A failed notification is only logged, so that nodeRemoved is still emitted and the entry
    // still goes.
    try {
        info->notifyRemoved();
    } catch (...) {
        qCCritical(lcKorrinMaster).noquote() << tr("Exception caught while trying to remove node %1").arg(key);
    }
    emit nodeRemoved(key);
    info.reset();
}

NodeInfoMap MasterI::getNodeInfoMap(const Ice::Current&)
{
    if (!_adapter) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    // Creating and casting the proxies makes no remote call, so the read lock is held only
    // briefly.
    QReadLocker locker(&nodeTableLock());
    NodeInfoMap map;
    for (auto it = _nodes.constBegin(); it != _nodes.constEnd(); ++it) {
        map[it.key()] = NodeInfoPrx::uncheckedCast(_adapter->createProxy(it.value()->identity()));
    }
    return map;
}

QSharedPointer<NodeInfoI> MasterI::_nodeInfo(const QString& key)
{
    QReadLocker locker(&nodeTableLock());
    return _nodes.value(key);
}

// The shared pointers keep the servants alive for the caller, even when a node is removed
// meanwhile.
QList<QSharedPointer<NodeInfoI>> MasterI::nodeInfos()
{
    QReadLocker locker(&nodeTableLock());
    return _nodes.values();
}

} // namespace Korrin
