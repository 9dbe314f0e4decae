// The GUI's handle on a logged-in platform session. The main window creates
// it after a login; every window, dialog and model then reaches the platform
// through CapronaSession::instance() (null while not connected) and the
// accessors, which hand out the client library's managers and catalogs.
// When the session ends, disconnected() is emitted while instance() still
// returns the ending session; right after, instance() is null.
#ifndef CPN_CAPRONASESSION_H
#define CPN_CAPRONASESSION_H

#include "CapronaSessionParameters.h"

#include <korrin/SessionHelper.h>
#include <korrin/sessionManager.h>
#include <korrin/types.h>

#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace VsrClient
{
class CatalogImporter;
class EntityEntryCatalog;
class EntityInfoHash;
class EntryMaker;
class IsoManager;
class JobManager;
class MacAddressManager;
class PlatformMonitor;
class ResourceManager;
class ACLManager;
class TopologyEntryCatalog;
class TopologyManager;
class UserManager;
} // namespace VsrClient

namespace Cpn
{

class TopologyAdministrator;

class CapronaSession : public QObject
{
    Q_OBJECT

public:
    // The current session while it is connected; otherwise a new one over
    // the logged-in helper, whose client-library session has loaded when
    // this returns (nested event loops run meanwhile). A current session
    // that is ending but has not reported it ends first. Null when no
    // session could be made.
    static CapronaSession* create(QSharedPointer<Korrin::SessionHelper> helper, QObject* parent);
    // Null while no session exists and once it has ended.
    static CapronaSession* instance();

    ~CapronaSession() override;

    // Ends the session from the client's side; nothing unless the helper is
    // held and connected. The end is reported by disconnected().
    void disconnect();

    // Safe without a helper.
    bool isConnected() const;
    QString userName() const;
    Korrin::UserPtr currentUser() const;
    Korrin::SessionHelper* sessionHelper() const;

    // Valid between the end of create() and the end of the session.
    Korrin::SessionInfo sessionInfo() const;
    QString masterKey() const;
    Korrin::VersionInfo masterVersionInfo() const;
    VsrClient::PlatformMonitor* platformMonitor() const;
    VsrClient::EntityInfoHash* entityInfoHash() const;
    VsrClient::JobManager* jobManager() const;
    VsrClient::MacAddressManager* macAddressManager() const;
    const QStringList& macAddressVendors() const;
    VsrClient::CatalogImporter* catalogImporter() const;
    QMap<QString, QString> entityFileStorages() const;
    QMap<QString, QString> topologyFileStorages() const;
    VsrClient::EntityEntryCatalog* entityEntryCatalog() const;
    VsrClient::TopologyEntryCatalog* topologyEntryCatalog() const;
    VsrClient::TopologyManager* topologyManager() const;
    VsrClient::UserManager* userManager() const;
    VsrClient::ACLManager* aclManager() const;
    VsrClient::ResourceManager* resourceManager() const;
    VsrClient::IsoManager* isoManager() const;
    VsrClient::EntryMaker* entryMaker() const;
    // Null once the session has ended.
    TopologyAdministrator* topologyAdministrator() const;

Q_SIGNALS:
    void disconnected();

public Q_SLOTS:
    void disconnectedSlot();

private:
    CapronaSession(const CapronaSessionParameters& parameters, QObject* parent);

    CapronaSessionParameters _parameters;
    bool _ended = false;
};

} // namespace Cpn

#endif // CPN_CAPRONASESSION_H
