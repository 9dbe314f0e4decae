/*
 * Keeps the console connections by entity id, from the request for an endpoint to the deletion of
 * the client. newConnection() records the name and asks the entity for its endpoint; the answer
 * goes through openConnection() to createClient(), which puts the client in m_clients. A client
 * that is replaced or dropped while it still closes moves to m_detachedClients, so its id is free
 * for a new one. When a client ends, _clientEnded() reports it and a queued _releaseClient()
 * deletes it. Read-only state is followed separately, from the notices of the entities.
 */
#include "RemoteManager.h"

#include "Display.h"
#include "KeyboardEventFilter.h"
#include "RemoteClient.h"
#include "RemoteView.h"
#include "RemoteViewFactory.h"
#include "UsbManager.h"
#include "Worker.h"

#include <CpnMainWindow.h>

#include <libvsrclient/entity/GenericEntity.h>

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

namespace RemoteAccess
{

namespace
{

RemoteManager* s_instance = nullptr;

// In milliseconds.
const int ScreenshotInterval = 1000;

bool hasConsole(int status)
{
    return status == Vsr::STARTED || status == Vsr::PAUSED || status == Vsr::PMSUSPENDED;
}

} // namespace

RemoteManager* RemoteManager::instance()
{
    return s_instance;
}

void RemoteManager::initialize(QObject* parent)
{
    if (s_instance)
        return;
    // The instance is set before the filter is made and installed; the application object must
    // exist by then. Later calls change nothing, their parent included.
    s_instance = new RemoteManager(parent);
    s_instance->m_keyboardFilter = new KeyboardEventFilter;
    QCoreApplication::instance()->installNativeEventFilter(s_instance->m_keyboardFilter);
}

RemoteManager::RemoteManager(QObject* parent)
    : QObject(parent)
{
    m_screenshotTimer = new QTimer(this);
    m_screenshotTimer->setInterval(ScreenshotInterval);
    connect(m_screenshotTimer, &QTimer::timeout, this, &RemoteManager::_timerOut, Qt::QueuedConnection);
    m_screenshotTimer->start();
    m_viewFactory = new RemoteViewFactory;
    if (Cpn::CpnMainWindow* window = Cpn::CpnMainWindow::mainWindow())
        connect(window, &Cpn::CpnMainWindow::sessionDisconnecting, this, &RemoteManager::_closeAllConnections);
}

// The clients have no parent, so the manager deletes them. Both maps are emptied first, so a
// handler that runs during the deletions finds no half-destroyed client under an id.
RemoteManager::~RemoteManager()
{
    m_screenshotTimer->disconnect();
    delete m_viewFactory;
    delete m_keyboardFilter;
    const QList<RemoteClient*> open = m_clients.values();
    const QList<RemoteClient*> detached = m_detachedClients.keys();
    m_clients.clear();
    m_detachedClients.clear();
    qDeleteAll(open);
    qDeleteAll(detached);
    if (s_instance == this)
        s_instance = nullptr;
}

void RemoteManager::newConnection(VsrClient::GenericEntity* entity, const ContainingTopologyInfo& topology)
{
    if (!entity || !hasConsole(entity->status()))
        return;
    const qlonglong id = entity->id();
    // A recorded name means that the console is open or being requested, so a second request only
    // asks for a switch to it.
    if (m_connectionInfos.contains(id)) {
        Q_EMIT needToChangeIndex(id);
        return;
    }
    m_connectionInfos.insert(id, ConnectionInfo{ entity->name(), topology });
    _watchAccess(entity);
    // The number tells this request from a later one for the same id. If request 4 for id 7 is
    // forgotten and request 5 made, a late answer to 4 finds 5 in m_pendingRequests and is
    // dropped.
    const quint64 request = ++m_lastRequest;
    m_pendingRequests.insert(id, request);
    // An entity that goes before its answer never gets one.
    connect(entity, &QObject::destroyed, this, [this, id, request] { _forgetRequest(id, request); });
    // The callbacks are held by the entity's call and not tied to the manager's lifetime as a
    // connection is, so they check that it still exists.
    QPointer<RemoteManager> self(this);
    entity->getRemoteDisplayInfo(
        [self, id, request](const Vsr::RemoteDisplayInfo& info) {
            if (!self || self->m_pendingRequests.value(id) != request)
                return;
            self->m_pendingRequests.remove(id);
            self->_getRemoteDisplayInfo(id, info);
        },
        [self, id, request] {
            if (self)
                self->_forgetRequest(id, request);
        });
}

void RemoteManager::_getRemoteDisplayInfo(qlonglong id, Vsr::RemoteDisplayInfo info)
{
    // The name must go when no client was made, or the next newConnection() would take the console
    // for an open one.
    if (!openConnection(id, info))
        m_connectionInfos.remove(id);
}

void RemoteManager::_forgetRequest(qlonglong id, quint64 request)
{
    const auto found = m_pendingRequests.constFind(id);
    // A request already answered or replaced leaves the current entry and its name alone.
    if (found == m_pendingRequests.cend() || found.value() != request)
        return;
    m_pendingRequests.remove(id);
    m_connectionInfos.remove(id);
}

bool RemoteManager::openConnection(qlonglong id, const Vsr::RemoteDisplayInfo& info)
{
    if (!canHandle(int(info.protocol))) {
        qDebug().noquote() << tr("Cannot handle this type of connection");
        return false;
    }
    if (createClient(id, info)) {
        Q_EMIT connectionOpened(id);
        return true;
    }
    qDebug().noquote() << tr("Cannot open connection");
    return false;
}

// A protocol marked mosaicOnly needs a main window with the mosaic tab enabled; with no main
// window it is refused. Other registered protocols are accepted either way.
bool RemoteManager::canHandle(int type) const
{
    if (!Worker::isRegistered(type))
        return false;
    Cpn::CpnMainWindow* window = Cpn::CpnMainWindow::mainWindow();
    if (window && window->isMosaicTabEnabled())
        return true;
    return !Worker::registration(type).mosaicOnly;
}

bool RemoteManager::createClient(qlonglong id, const Vsr::RemoteDisplayInfo& info)
{
    auto* client = new RemoteClient(info);
    if (!client->hasWorker()) {
        delete client;
        return false;
    }
    // The handlers below hold this guarded pointer and compare it with the client now under the
    // id, so a late signal of a replaced client is not taken for one of its successor.
    const QPointer<RemoteClient> guarded(client);
    connect(client, &RemoteClient::connectionEnded, this, [this, guarded] {
        if (guarded)
            _clientEnded(guarded);
    });
    // Only the client under its id speaks for the id.
    connect(client, &RemoteClient::connectionError, this, [this, guarded](qlonglong clientId, QString message) {
        if (guarded && m_clients.value(clientId) == guarded)
            Q_EMIT connectionError(clientId, message);
    });
    client->setId(id);
    client->open();
    // A console asked for again while its previous connection still closes:
    // the new one takes the id, the old one ends unheard.
    if (RemoteClient* previous = m_clients.value(id))
        _detachClient(previous, true);
    m_clients.insert(id, client);
    if (UsbManager* usb = client->usbManager()) {
        connect(usb, &UsbManager::devicesReset, this, [this, guarded, id] {
            if (guarded && m_clients.value(id) == guarded)
                _usbDevicesResetSlot(id);
        });
    }
    connect(client, &RemoteClient::canRedirectUsbChanged, this, [this, guarded, id] {
        if (guarded && m_clients.value(id) == guarded)
            _canRedirectUsbChangedSlot(id);
    });
    connect(client, &RemoteClient::spiceAgentStatusChanged, this, [this, guarded, id](bool present) {
        if (guarded && m_clients.value(id) == guarded)
            Q_EMIT spiceAgentStatusChanged(id, present);
    });
    return true;
}

// Frees the id while the client lives on until its own end. The flag stored with it says whether
// that end is already reported: true when it is announced here, false when _clientEnded() still
// has to do so. On the silent path the client has left m_clients before the signal, so
// hasConnection() is false for the receivers.
void RemoteManager::_detachClient(RemoteClient* client, bool silent)
{
    const qlonglong id = client->id();
    if (m_clients.value(id) == client)
        m_clients.remove(id);
    m_detachedClients.insert(client, silent);
    if (silent)
        Q_EMIT connectionEnded(id);
}

void RemoteManager::_clientEnded(RemoteClient* client)
{
    const qlonglong id = client->id();
    if (m_clients.value(id) == client) {
        Q_EMIT connectionEnded(id);
    } else {
        const auto found = m_detachedClients.constFind(client);
        // A client in neither map has already been released, or was not yet entered.
        if (found == m_detachedClients.cend())
            return;
        // If id 7 was detached with false and has since been opened again, the old end stays
        // unreported, since receivers would take it for the end of the new connection.
        if (!found.value() && !m_clients.contains(id))
            Q_EMIT connectionEnded(id);
    }
    // Every receiver of connectionEnded still finds the client.
    const QPointer<RemoteClient> guarded(client);
    // The client is also the sender of the signal being handled, so it must not be deleted before
    // that signal has returned. The pointer is guarded because a receiver may call
    // remoteViewClosedSlot() and delete the client first.
    QMetaObject::invokeMethod(
        this,
        [this, guarded] {
            if (guarded)
                _releaseClient(guarded);
        },
        Qt::QueuedConnection);
}

void RemoteManager::_releaseClient(RemoteClient* client)
{
    const qlonglong id = client->id();
    // The maps are looked up again, because the client may have been detached between its end and
    // this queued call. A detached client leaves the name alone, as that may belong to its
    // successor.
    if (m_clients.value(id) == client) {
        remoteViewClosedSlot(id);
    } else if (m_detachedClients.remove(client)) {
        m_closingClients.removeOne(client);
        delete client;
    }
}

// Drops the client under the id and deletes it at once, whether or not it has ended; a second call
// for the same id finds nothing and returns.
void RemoteManager::remoteViewClosedSlot(qlonglong id)
{
    RemoteClient* client = m_clients.take(id);
    if (!client)
        return;
    // A connection asked to close has already forgotten its name; a name
    // there now belongs to a new request.
    if (!m_closingClients.removeOne(client))
        m_connectionInfos.remove(id);
    delete client;
}

void RemoteManager::reconnect(VsrClient::GenericEntity* entity)
{
    if (!entity)
        return;
    const qlonglong id = entity->id();
    RemoteClient* old = m_clients.value(id);
    if (!old) {
        qDebug().noquote() << tr("Cannot reopen unexisting connection");
        return;
    }
    // The endpoint of the old client is used again without asking the entity, and the recorded
    // name is kept.
    const Vsr::RemoteDisplayInfo info = old->remoteDisplayInfo();
    // Detaching comes before closing, so the end that the close brings about is already marked as
    // reported and cannot be taken for that of the new client.
    _detachClient(old, true);
    old->closeConnection();
    if (createClient(id, info))
        Q_EMIT connectionOpened(id);
    else
        qDebug().noquote() << tr("Cannot open connection");
}

void RemoteManager::takeReadWriteAccess(VsrClient::GenericEntity* entity)
{
    if (!entity)
        return;
    const qlonglong id = entity->id();
    _watchAccess(entity);
    // Counted before the call, so a notice that arrives ahead of the answer is already known as
    // our own. With two takes under way the count is 2, and two notices are passed over before one
    // counts as somebody else's.
    ++m_ownTakes[id];
    const QPointer<RemoteManager> self(this);
    const QPointer<VsrClient::GenericEntity> guarded(entity);
    entity->setAllDisplaysAsRO([self, guarded, id](bool taken) {
        if (!self)
            return;
        if (!taken) {
            // No notice follows a take the platform refused.
            if (self->m_ownTakes.value(id) > 0)
                --self->m_ownTakes[id];
            return;
        }
        // Access is recorded before the console is reopened, so receivers of connectionOpened
        // already read the new state.
        self->_setReadWrite(id, true);
        if (guarded)
            self->reconnect(guarded);
    });
}

// An id that nothing is known about counts as having access, since only the read-only ones are
// stored.
bool RemoteManager::hasReadWriteAccess(qlonglong id) const
{
    return !m_readOnly.contains(id);
}

void RemoteManager::_watchAccess(VsrClient::GenericEntity* entity)
{
    const qlonglong id = entity->id();
    // Connecting the same entity twice would run the handler twice for one notice: with one own
    // take, the first run would count it down to 0 and the second would mark the console
    // read-only.
    if (m_accessEntities.value(id) == entity)
        return;
    // The first time an entity of that id is seen, its own word; later,
    // what its notices said.
    if (!m_accessEntities.contains(id) && entity->isRemoteDisplayInUse())
        m_readOnly.insert(id);
    m_accessEntities.insert(id, entity);
    connect(entity, &VsrClient::GenericEntity::remoteDisplayTaken, this, [this, id] {
        // Every client hears of every take, its own included.
        if (m_ownTakes.value(id) > 0) {
            --m_ownTakes[id];
            return;
        }
        _setReadWrite(id, false);
    });
    connect(entity, &VsrClient::GenericEntity::remoteDisplayReleased, this, [this, id] { _setReadWrite(id, true); });
}

void RemoteManager::_setReadWrite(qlonglong id, bool readWrite)
{
    // Receivers hear of real changes alone; a repeated notice ends here.
    if (readWrite == hasReadWriteAccess(id))
        return;
    if (readWrite)
        m_readOnly.remove(id);
    else
        m_readOnly.insert(id);
    Q_EMIT accessChanged(id, readWrite);
}

// Asks the client to close but leaves it in m_clients until its end arrives, so hasConnection()
// stays true meanwhile. The name goes at once, which lets newConnection() accept the id again.
void RemoteManager::closeConnection(qlonglong id)
{
    RemoteClient* client = m_clients.value(id);
    if (!client)
        return;
    client->closeConnection();
    // The list holds a client once at most, because removeOne() takes out a single entry; a
    // leftover pointer would outlive the client.
    if (!m_closingClients.contains(client))
        m_closingClients.append(client);
    m_connectionInfos.remove(id);
}

// Asks the open clients to close and frees their ids without waiting. They are stored with false,
// so _clientEnded() reports each end later, unless a new client holds the id by then.
void RemoteManager::_closeAllConnections()
{
    const QList<qlonglong> ids = m_clients.keys();
    for (qlonglong id : ids)
        closeConnection(id);
    // Their ends are still reported as they come.
    for (RemoteClient* client : qAsConst(m_clients))
        m_detachedClients.insert(client, false);
    m_clients.clear();
}

bool RemoteManager::hasConnection(qlonglong id) const
{
    return m_clients.contains(id);
}

RemoteView* RemoteManager::view(qlonglong id) const
{
    return m_views.value(id);
}

// Gives null for an unknown id or a client that has no display. The view is built on the client's
// display, and a later view for the same id replaces the earlier one in m_views.
RemoteView* RemoteManager::createView(qlonglong id)
{
    RemoteClient* client = m_clients.value(id);
    if (!client || !client->display())
        return nullptr;
    RemoteView* created = m_viewFactory->createRemoteView(client->display());
    if (created)
        m_views.insert(id, created);
    return created;
}

Vsr::RemoteDisplayInfo RemoteManager::remoteDisplayInfo(qlonglong id) const
{
    RemoteClient* client = m_clients.value(id);
    return client ? client->remoteDisplayInfo() : Vsr::RemoteDisplayInfo();
}

QString RemoteManager::name(qlonglong id) const
{
    return m_connectionInfos.value(id).name;
}

// The entity's name comes first and the topology's second; both are empty for an unknown id.
QPair<QString, QString> RemoteManager::names(qlonglong id) const
{
    const ConnectionInfo info = m_connectionInfos.value(id);
    return qMakePair(info.name, info.topology.name);
}

bool RemoteManager::setConnectionName(qlonglong id, const QString& name)
{
    const auto found = m_connectionInfos.find(id);
    if (found == m_connectionInfos.end())
        return false;
    found->name = name;
    Q_EMIT nameChanged(id);
    return true;
}

void RemoteManager::topologyChanged(qlonglong topologyId, const QString& name)
{
    // A receiver of nameChanged may alter m_connectionInfos, so the loop runs over a copy of the
    // ids and looks each one up again instead of keeping an iterator across the signal.
    const QList<qlonglong> ids = m_connectionInfos.keys();
    for (qlonglong id : ids) {
        auto found = m_connectionInfos.find(id);
        if (found == m_connectionInfos.end() || found->topology.id != topologyId)
            continue;
        found->topology.name = name;
        Q_EMIT nameChanged(id);
    }
}

QImage RemoteManager::screenshot(qlonglong id) const
{
    RemoteClient* client = m_clients.value(id);
    return client ? client->screenshot() : QImage();
}

UsbManager* RemoteManager::usbManager(qlonglong id) const
{
    RemoteClient* client = m_clients.value(id);
    return client ? client->usbManager() : nullptr;
}

bool RemoteManager::canRedirectUsb(qlonglong id) const
{
    RemoteClient* client = m_clients.value(id);
    // Redirection needs the SPICE protocol as well as the worker's consent.
    return client && client->remoteDisplayInfo().protocol == Vsr::SPICE && client->canRedirectUsb();
}

bool RemoteManager::hasConnectedUsbDevice(qlonglong id) const
{
    UsbManager* usb = usbManager(id);
    return usb && usb->hasConnectedDevice();
}

// Finds another open console that holds the device, passing over excludedId; -1 means that none
// does. Detached clients are not searched.
qlonglong RemoteManager::connectionUsingUsbDevice(const UsbDeviceInfo& device, qlonglong excludedId) const
{
    for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it) {
        if (it.key() == excludedId)
            continue;
        UsbManager* usb = it.value()->usbManager();
        if (usb && usb->isDeviceConnected(device))
            return it.key();
    }
    return -1;
}

void RemoteManager::_timerOut()
{
    // The copy shares its data until m_clients changes, so a receiver that opens a connection does
    // not upset the iterators of this loop.
    const QHash<qlonglong, RemoteClient*> clients = m_clients;
    for (auto it = clients.cbegin(); it != clients.cend(); ++it)
        Q_EMIT screenshotChanged(it.key(), it.value()->screenshot());
}

void RemoteManager::_usbDevicesResetSlot(qlonglong id)
{
    // The manager is looked up by id when the signal arrives, and nothing is reported if there is
    // none.
    UsbManager* usb = usbManager(id);
    if (usb)
        Q_EMIT usbDeviceReset(id, usb->hasConnectedDevice());
}

void RemoteManager::_canRedirectUsbChangedSlot(qlonglong id)
{
    Q_EMIT canRedirectUsbChanged(id);
}

} // namespace RemoteAccess
