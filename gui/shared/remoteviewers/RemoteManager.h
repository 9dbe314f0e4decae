// The owner of the console connections of the running client: one per live
// entity, keyed by the entity's id. It asks an entity for its console's
// endpoint, makes a client for it, hands out the view of a connection,
// closes, reopens and forgets connections, keeps the names shown for them,
// takes a screenshot of every open console once a second, and relays the USB
// and guest-agent news of its connections with their id.
//
// A connection id goes through: requested (a name is kept, the endpoint is
// awaited) -> open (a client exists) -> closing (asked to close, name
// forgotten) -> ended -> released (client deleted, after every receiver of
// connectionEnded has run). A request that fails leaves nothing behind.
#ifndef REMOTEACCESS_REMOTEMANAGER_H
#define REMOTEACCESS_REMOTEMANAGER_H

#include "UsbDeviceInfo.h"

#include <common/entity.h>

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>

class QTimer;

namespace VsrClient
{
class GenericEntity;
}

namespace RemoteAccess
{

class KeyboardEventFilter;
class RemoteClient;
class RemoteView;
class RemoteViewFactory;
class UsbManager;

class RemoteManager : public QObject
{
    Q_OBJECT

public:
    // The topology that holds an entity whose console is asked for.
    struct ContainingTopologyInfo
    {
        qlonglong id = 0;
        QString name;
    };

    // The names shown for a requested or open connection.
    struct ConnectionInfo
    {
        QString name;
        ContainingTopologyInfo topology;
    };

    // Null before initialize() and once the manager is gone.
    static RemoteManager* instance();
    // Makes the manager, with the main window as parent, and installs the
    // console keyboard capture; nothing when it exists.
    static void initialize(QObject* parent);

    ~RemoteManager() override;

    // Asks for a console of the entity; nothing unless it is started,
    // paused or suspended to memory.
    void newConnection(VsrClient::GenericEntity* entity, const ContainingTopologyInfo& topology);
    // Opens a connection for a known endpoint; false when it cannot.
    bool openConnection(qlonglong id, const Vsr::RemoteDisplayInfo& info);
    // Whether a worker may be made for that protocol.
    bool canHandle(int type) const;
    bool createClient(qlonglong id, const Vsr::RemoteDisplayInfo& info);
    // Replaces the entity's client by a fresh one on the same endpoint.
    void reconnect(VsrClient::GenericEntity* entity);
    // Asks the platform to make every other console of the entity
    // read-only, then reconnects this one, which has read/write access.
    void takeReadWriteAccess(VsrClient::GenericEntity* entity);
    // False while another user holds the read/write access to the entity's
    // console, which leaves this client's console read-only.
    bool hasReadWriteAccess(qlonglong id) const;
    // Asks the connection to close; its end follows.
    void closeConnection(qlonglong id);
    bool hasConnection(qlonglong id) const;

    // The view last made for the connection; null once it is gone.
    RemoteView* view(qlonglong id) const;
    // A new view of the connection's display, recorded as its view.
    RemoteView* createView(qlonglong id);
    Vsr::RemoteDisplayInfo remoteDisplayInfo(qlonglong id) const;
    QString name(qlonglong id) const;
    // The entity's and the topology's names.
    QPair<QString, QString> names(qlonglong id) const;
    // False when the id was never requested.
    bool setConnectionName(qlonglong id, const QString& name);
    // The topology of that id has a new name.
    void topologyChanged(qlonglong topologyId, const QString& name);
    QImage screenshot(qlonglong id) const;

    UsbManager* usbManager(qlonglong id) const;
    bool canRedirectUsb(qlonglong id) const;
    bool hasConnectedUsbDevice(qlonglong id) const;
    // The first other connection that has the device redirected; -1 when none.
    qlonglong connectionUsingUsbDevice(const RemoteAccess::UsbDeviceInfo& device, qlonglong excludedId) const;

Q_SIGNALS:
    void connectionOpened(qlonglong id);
    void connectionEnded(qlonglong id);
    void connectionError(qlonglong id, QString message);
    void screenshotChanged(qlonglong id, QImage image);
    // A console was asked for an entity that already has one.
    void needToChangeIndex(qlonglong id);
    void nameChanged(qlonglong id);
    void usbDeviceReset(qlonglong id, bool deviceConnected);
    void canRedirectUsbChanged(qlonglong id);
    void spiceAgentStatusChanged(qlonglong id, bool present);
    void accessChanged(qlonglong id, bool readWrite);

public Q_SLOTS:
    // Releases the connection's client.
    void remoteViewClosedSlot(qlonglong id);

private Q_SLOTS:
    void _getRemoteDisplayInfo(qlonglong id, Vsr::RemoteDisplayInfo info);
    void _timerOut();
    void _closeAllConnections();
    void _usbDevicesResetSlot(qlonglong id);
    void _canRedirectUsbChangedSlot(qlonglong id);

private:
    explicit RemoteManager(QObject* parent);

    // A request that came to nothing: the id may be asked for again.
    void _forgetRequest(qlonglong id, quint64 request);
    void _clientEnded(RemoteClient* client);
    void _releaseClient(RemoteClient* client);
    // Takes a client out of the open connections without ending them yet.
    void _detachClient(RemoteClient* client, bool silent);
    // Follows who holds the read/write access to the entity's console.
    void _watchAccess(VsrClient::GenericEntity* entity);
    void _setReadWrite(qlonglong id, bool readWrite);

    RemoteViewFactory* m_viewFactory = nullptr;
    KeyboardEventFilter* m_keyboardFilter = nullptr;
    QHash<qlonglong, QPointer<RemoteView>> m_views;
    QHash<qlonglong, RemoteClient*> m_clients;
    QHash<qlonglong, ConnectionInfo> m_connectionInfos;
    // The endpoint requests awaited, by id: each request's number.
    QHash<qlonglong, quint64> m_pendingRequests;
    quint64 m_lastRequest = 0;
    // Clients no longer under their id that have not ended yet; a silent one
    // has already been reported as ended.
    QHash<RemoteClient*, bool> m_detachedClients;
    // Clients asked to close by closeConnection.
    QList<RemoteClient*> m_closingClients;
    QTimer* m_screenshotTimer = nullptr;
    // The entities whose read/write access is followed, by id, and the ids
    // whose console another user holds.
    QHash<qlonglong, QPointer<VsrClient::GenericEntity>> m_accessEntities;
    QSet<qlonglong> m_readOnly;
    // Per id, the takes of this client whose notice from the platform (sent
    // to every client, this one included) has not come yet.
    QHash<qlonglong, int> m_ownTakes;
};

} // namespace RemoteAccess

Q_DECLARE_METATYPE(RemoteAccess::RemoteManager::ContainingTopologyInfo)

#endif // REMOTEACCESS_REMOTEMANAGER_H
