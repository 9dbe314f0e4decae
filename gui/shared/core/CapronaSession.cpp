#include "CapronaSession.h"

#include "CapronaSessionLoader.h"
#include "TopologyAdministrator.h"

#include <libvsrclient/MacAddressManager.h>
#include <libvsrclient/MasterInformation.h>
#include <libvsrclient/PlatformMonitor.h>
#include <libvsrclient/Session.h>
#include <libvsrclient/TopologyEntryCatalog.h>
#include <libvsrclient/TopologyManager.h>

#include <QEventLoop>

namespace Cpn
{

namespace
{
// The current GUI session; GUI thread only.
CapronaSession* s_instance = nullptr;
} // namespace

CapronaSession* CapronaSession::create(QSharedPointer<Korrin::SessionHelper> helper, QObject* parent)
{
    if (s_instance) {
        if (s_instance->isConnected())
            return s_instance;
        // The current session was asked to end, or lost its helper, and has
        // not reported its end yet (the helper is still held somewhere): it
        // ends here, so that the new login gets a session of its own and no
        // window shows the dying one as connected.
        s_instance->disconnectedSlot();
    }

    auto* loader = new CapronaSessionLoader(parent);
    QEventLoop loop;
    connect(loader, &CapronaSessionLoader::completed, &loop, &QEventLoop::quit);
    loader->load(helper, false);
    helper.clear();
    if (!loader->isCompleted())
        loop.exec();

    // A nested event loop may have let another create() finish first.
    if (!s_instance && loader->result()) {
        auto* session = new CapronaSession(loader->parameters(), parent);
        if (session->_parameters.session) {
            s_instance = session;
        } else {
            // The client-library session could not be made: no half-made
            // GUI session is published.
            delete session;
        }
    }
    delete loader;
    return s_instance;
}

CapronaSession* CapronaSession::instance()
{
    return s_instance;
}

CapronaSession::CapronaSession(const CapronaSessionParameters& parameters, QObject* parent)
    : QObject(parent)
    , _parameters(parameters)
{
    _parameters.session = VsrClient::Session::create(_parameters.sessionHelper, this);
    if (!_parameters.session)
        return;
    connect(_parameters.session, &VsrClient::Session::disconnected, this, &CapronaSession::disconnectedSlot,
            Qt::DirectConnection);
    _parameters.topologyAdministrator = new TopologyAdministrator(this);
    _parameters.topologyAdministrator->setSources(_parameters.session->topologyEntryCatalog(),
                                                  _parameters.session->topologyManager());
}

CapronaSession::~CapronaSession()
{
    if (_parameters.sessionHelper && _parameters.sessionHelper->isConnected())
        QObject::disconnect(_parameters.sessionHelper.data(), nullptr, this, nullptr);
    if (s_instance == this)
        s_instance = nullptr;
}

void CapronaSession::disconnect()
{
    if (!isConnected())
        return;
    if (_parameters.session)
        _parameters.session->clear();
    // Letting go of the last reference ends the framework session; the end
    // comes back through the client session's disconnected(), possibly
    // before this returns.
    _parameters.sessionHelper.clear();
    delete _parameters.topologyAdministrator;
    _parameters.topologyAdministrator = nullptr;
}

void CapronaSession::disconnectedSlot()
{
    // Once: a session ended by create() may still hear from its client
    // session when the helper finally goes.
    if (_ended)
        return;
    _ended = true;
    if (_parameters.session)
        QObject::disconnect(_parameters.session, nullptr, this, nullptr);
    Q_EMIT disconnected();
    if (s_instance == this)
        s_instance = nullptr;
    delete _parameters.topologyAdministrator;
    _parameters.topologyAdministrator = nullptr;
    _parameters.session = nullptr;
    deleteLater();
}

bool CapronaSession::isConnected() const
{
    return _parameters.sessionHelper && _parameters.sessionHelper->isConnected();
}

QString CapronaSession::userName() const
{
    return _parameters.sessionHelper ? _parameters.sessionHelper->userName() : QString();
}

Korrin::UserPtr CapronaSession::currentUser() const
{
    return _parameters.sessionHelper ? _parameters.sessionHelper->currentUser() : Korrin::UserPtr();
}

Korrin::SessionHelper* CapronaSession::sessionHelper() const
{
    return _parameters.sessionHelper.data();
}

Korrin::SessionInfo CapronaSession::sessionInfo() const
{
    return _parameters.session->sessionInfo();
}

QString CapronaSession::masterKey() const
{
    return platformMonitor()->masterInformation()->key();
}

Korrin::VersionInfo CapronaSession::masterVersionInfo() const
{
    return platformMonitor()->masterInformation()->versionInfo();
}

VsrClient::PlatformMonitor* CapronaSession::platformMonitor() const
{
    return _parameters.session->platformMonitor();
}

VsrClient::EntityInfoHash* CapronaSession::entityInfoHash() const
{
    return topologyManager()->entityInfoHash();
}

VsrClient::JobManager* CapronaSession::jobManager() const
{
    return _parameters.session->jobManager();
}

VsrClient::MacAddressManager* CapronaSession::macAddressManager() const
{
    return _parameters.session->macAddressManager();
}

const QStringList& CapronaSession::macAddressVendors() const
{
    // Before the platform has answered the manager holds no list.
    static const QStringList none;
    const QStringList* vendors = macAddressManager()->vendorList();
    return vendors ? *vendors : none;
}

VsrClient::CatalogImporter* CapronaSession::catalogImporter() const
{
    return _parameters.session->catalogImporter();
}

QMap<QString, QString> CapronaSession::entityFileStorages() const
{
    return _parameters.session->entityFileStorages();
}

QMap<QString, QString> CapronaSession::topologyFileStorages() const
{
    return _parameters.session->topologyFileStorages();
}

VsrClient::EntityEntryCatalog* CapronaSession::entityEntryCatalog() const
{
    return _parameters.session->entityEntryCatalog();
}

VsrClient::TopologyEntryCatalog* CapronaSession::topologyEntryCatalog() const
{
    return _parameters.session->topologyEntryCatalog();
}

VsrClient::TopologyManager* CapronaSession::topologyManager() const
{
    return _parameters.session->topologyManager();
}

VsrClient::UserManager* CapronaSession::userManager() const
{
    return _parameters.session->userManager();
}

VsrClient::ACLManager* CapronaSession::aclManager() const
{
    return _parameters.session->aclManager();
}

VsrClient::ResourceManager* CapronaSession::resourceManager() const
{
    return _parameters.session->resourceManager();
}

VsrClient::IsoManager* CapronaSession::isoManager() const
{
    return _parameters.session->isoManager();
}

VsrClient::EntryMaker* CapronaSession::entryMaker() const
{
    return _parameters.session->entryMaker();
}

TopologyAdministrator* CapronaSession::topologyAdministrator() const
{
    return _parameters.topologyAdministrator;
}

} // namespace Cpn
