#pragma once

#include <korrin/qiceobj_master.h>
#include <korrin/usermanager.h>

#include <Ice/Communicator.h>
#include <Ice/ObjectAdapter.h>
#include <IceUtil/Handle.h>

#include <QAtomicInteger>
#include <QHash>
#include <QMap>
#include <QSharedPointer>
#include <QStringList>

class QSettings;

namespace Korrin
{

class ACLManagerI;
class AuthManagerI;
class HSetManagerI;
class NodeInfoI;
class NodePoller;
class SessionManagerI;
class SqlDatabase;
class SystemProbe;
class UserManagerI;

/// The master daemon's root servant: owns the communicator, the adapter
/// "Master", the database and every framework manager, registers the
/// framework's target types and rights, grants the first access lists of
/// new users and keys, and keeps the registry of node daemons.
///
/// The router's permissions verifier and session manager are served on an
/// adapter of their own, "Login", which the router's filter keeps clients
/// away from, under identities whose category is the "loginSecret" setting
/// (the router's configuration names them); clients get no proxy of the
/// verifier.
class MasterI : public _Korrin_Master
{
    Q_OBJECT

public:
    MasterI();
    ~MasterI() override;

    bool addNode(const NodePrx& node, const QString& key, const Ice::Current& current) override;
    void removeNode(const NodePrx& node, const QString& key, const Ice::Current& current) override;
    AuthManagerPrx getAuthManager(const Ice::Current& current) override;
    SessionManagerPrx getSessionManager(const Ice::Current& current) override;
    UserManagerPrx getUserManager(const Ice::Current& current) override;
    NodeInfoMap getNodeInfoMap(const Ice::Current& current) override;
    VersionInfo getKorrinVersionInfo(const Ice::Current& current) override;
    SystemInfo getSystemInfo(const Ice::Current& current) override;
    ServiceInfo getServiceInfo(const Ice::Current& current) override;
    QString getName(const Ice::Current& current) override;
    ACLManagerPrx getACLManager(const Ice::Current& current) override;
    HSetManagerPrx getHSetManager(const Ice::Current& current) override;
    Ice::Long getCapabilitiesFlags(const Ice::Current& current) override;

    bool start();
    static MasterI* instance();

    AuthManagerI* authManager() const;
    SessionManagerI* sessionManager() const;
    UserManagerI* userManager() const;
    ACLManagerI* aclManager() const;
    HSetManagerI* hsetManager() const;
    Ice::ObjectAdapterPtr adapter() const;
    Ice::ObjectAdapterPtr loginAdapter() const;
    Ice::CommunicatorPtr communicator() const;
    MasterPrx proxy() const;
    QString endpointHost() const;

    void setCapabilitiesFlags(Ice::Long flags);
    void grantNewUserRights(const UserPtr& user, const GroupPtr& group, const UserPtr& caller);
    void grantNewApiKeyRights(const ApiKeyPtr& key, const UserPtr& caller);

    QList<QSharedPointer<NodeInfoI>> nodeInfos();

    /// Name of the adapter that serves the router's login objects.
    static const char* const LoginAdapterName;

signals:
    void nodeInfoAdded(QString nodeKey);

public slots:
    void receivedDisconnectSlot(QString key);

private slots:
    void _nodeInfoAddedSlot(QString nodeKey);

protected:
    virtual bool _init();
    virtual bool _addNodeInfo(const NodePrx& node, const QString& key);
    virtual void _registerACLTargetTypes();
    virtual void _registerAccessRights();

    bool _registerNodeInfo(NodeInfoI* servant);
    QSharedPointer<NodeInfoI> _nodeInfo(const QString& key);
    void _removeNode(const QString& key);
    bool _loadAuthorizedNodeList();

private:
    Ice::CommunicatorPtr _communicator;
    Ice::ObjectAdapterPtr _adapter;
    Ice::ObjectAdapterPtr _loginAdapter;
    Ice::Identity _identity;
    Ice::Identity _authManagerIdentity;
    QString _name;
    QHash<QString, QSharedPointer<NodeInfoI>> _nodes;
    QStringList _authorizedNodes;
    // An Ice object counted by its handles, not a Qt-owned servant.
    IceUtil::Handle<AuthManagerI> _authManager;
    SessionManagerI* _sessionManager = nullptr;
    UserManagerI* _userManager = nullptr;
    ACLManagerI* _aclManager = nullptr;
    HSetManagerI* _hsetManager = nullptr;
    SqlDatabase* _database = nullptr;
    QSettings* _settings = nullptr;
    QMap<QString, NodePoller*> _pollers;
    SystemProbe* _probe = nullptr;
    QAtomicInteger<qint64> _capabilitiesFlags;
};

} // namespace Korrin
