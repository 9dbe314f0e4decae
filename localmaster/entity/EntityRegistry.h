// The live entities of the platform: makes the servant of an entry's kind
// and its information object, places both on the adapter, and answers for
// them until they are destroyed.
#pragma once

#include <localmaster/core/Contracts.h>
#include <localmaster/entity/ConsoleSettings.h>

#include <QHash>
#include <QObject>
#include <QStringList>

namespace LocalMaster
{

class EntityI;
class EntityInfoI;
class MediaStore;
class Platform;

class EntityRegistry : public QObject, public EntityHost
{
    Q_OBJECT

public:
    /// media serves the entities' captures and dumps and is the registry's
    /// from now on; may be null. consoles: how the entities' consoles are
    /// served.
    EntityRegistry(Platform& platform, MediaStore* media, const ConsoleSettings& consoles = ConsoleSettings(),
                   QObject* parent = nullptr);
    ~EntityRegistry() override;

    Vsr::EntityPrx createEntity(Ice::Long topologyId, const Vsr::EntityEntryPtr& entry) override;
    void destroyEntity(Ice::Long entityId) override;
    Vsr::EntityPrx entityProxy(Ice::Long entityId) override;
    Ice::Long entityIdOf(const Vsr::EntityPrx& proxy) override;
    Vsr::EntityEntryPtr currentEntry(Ice::Long entityId) override;
    Ice::Long entityOfEntry(Ice::Long entryId) override;
    Ice::Long entryOfEntity(Ice::Long entityId) override;
    Ice::Long topologyOf(Ice::Long entityId) override;
    Vsr::EntityInfoPrx entityInfo(Ice::Long entityId) override;
    Vsr::Status status(Ice::Long entityId) override;
    Vsr::PlugMap plugs(Ice::Long entityId) override;
    bool usePlug(Ice::Long entityId, Ice::Long plugId) override;
    bool releasePlug(Ice::Long entityId, Ice::Long plugId) override;

    /// The identity names of an entity and of its information object.
    static std::string entityName(Ice::Long entityId);
    static std::string infoName(Ice::Long entityId);

private:
    struct Record
    {
        EntityI* servant = nullptr;
        EntityInfoI* info = nullptr;
        Vsr::EntityPrx proxy;
        Vsr::EntityInfoPrx infoProxy;
        /// The addresses given to the entry's netcards for this entity.
        QStringList macs;
    };

    EntityI* _servant(Ice::Long entityId);
    EntityI* _makeServant(Ice::Long id, Ice::Long topologyId, const Vsr::EntityEntryPtr& entry);

    Platform& _platform;
    MediaStore* _media;
    const ConsoleSettings _consoles;
    QHash<Ice::Long, Record> _entities;
};

} // namespace LocalMaster
