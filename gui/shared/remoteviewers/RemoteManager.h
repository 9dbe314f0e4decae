// The owner of the console connections of the running client, one per live
// entity and keyed by the entity's id. Until consoles can be opened no
// manager is made: instance() is null and every caller checks it.
#ifndef REMOTEACCESS_REMOTEMANAGER_H
#define REMOTEACCESS_REMOTEMANAGER_H

#include <QObject>
#include <QString>

namespace VsrClient
{
class GenericEntity;
}

namespace RemoteAccess
{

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

    // Null while no manager exists.
    static RemoteManager* instance();

    ~RemoteManager() override;

    bool hasConnection(qlonglong id) const;
    bool canRedirectUsb(qlonglong id) const;
    // Asks for a console of the entity.
    void newConnection(VsrClient::GenericEntity* entity, const ContainingTopologyInfo& topology);
    // The topology of that id has a new name.
    void topologyChanged(qlonglong topologyId, const QString& name);
    // The name shown for the connection of that id; false when it has none.
    bool setConnectionName(qlonglong id, const QString& name);

Q_SIGNALS:
    void usbDeviceReset(qlonglong id, bool deviceConnected);
    void canRedirectUsbChanged(qlonglong id);

private:
    explicit RemoteManager(QObject* parent);
};

} // namespace RemoteAccess

#endif // REMOTEACCESS_REMOTEMANAGER_H
