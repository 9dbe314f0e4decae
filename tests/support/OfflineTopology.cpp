/*
 * Fills the private data of a client topology by hand, so that it holds live entities and wires
 * without a platform. addEntity() creates a live object for an entry, gives it plugs and a layout
 * and registers it; addWire() then finds its two ends by entity id in the same table. Entities
 * must therefore be added before the wires that join them, or those wire ends stay loose.
 * finishContent() announces the result, and dropEntity() and setStatus() play later changes.
 */
#include "OfflineTopology.h"

#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/entity/DiodeEntity.h>
#include <libvsrclient/entity/DomainEntity.h>
#include <libvsrclient/entity/Entity.h>
#include <libvsrclient/entity/HybridNetcardEntity.h>
#include <libvsrclient/entity/SwitchEntity.h>
#include <libvsrclient/entity/TopologyGateEntity.h>
#include <libvsrclient/entity/WifiAPEntity.h>
#include <libvsrclient/entity/WireEntity.h>

#include <common/entries.h>
#include <common/layout.h>

#include <QHash>
#include <QPixmap>

namespace CpnTest {

namespace {

// Reaches the protected private part of any live entity through a member
// pointer named in a class derived from it.
struct EntityAccess : VsrClient::GenericEntity
{
    static VsrClient::GenericEntityPrivate* privateOf(VsrClient::GenericEntity* entity)
    {
        // Naming the member through EntityAccess satisfies the protected access check, while the
        // resulting pointer still applies to an entity of another class.
        return entity->*(&EntityAccess::d_ptr);
    }
};

struct Kind
{
    const QMetaObject* liveClass;
    Vsr::EntityEntryPtr (*newEntry)();
};

const QHash<QString, Kind>& kinds()
{
    // Static, so that the iterators addEntity() compares, taken from separate kinds() calls,
    // belong to one and the same hash.
    static const QHash<QString, Kind> table = {
        {QStringLiteral("::Vsr::DomainEntry"),
         {&VsrClient::DomainEntity::staticMetaObject, [] { return Vsr::EntityEntryPtr(new Vsr::DomainEntry); }}},
        {QStringLiteral("::Vsr::SwitchEntry"),
         {&VsrClient::SwitchEntity::staticMetaObject, [] { return Vsr::EntityEntryPtr(new Vsr::SwitchEntry); }}},
        {QStringLiteral("::Vsr::HybridNetcardEntry"),
         {&VsrClient::HybridNetcardEntity::staticMetaObject,
          [] { return Vsr::EntityEntryPtr(new Vsr::HybridNetcardEntry); }}},
        {QStringLiteral("::Vsr::WifiAPEntry"),
         {&VsrClient::WifiAPEntity::staticMetaObject, [] { return Vsr::EntityEntryPtr(new Vsr::WifiAPEntry); }}},
        {QStringLiteral("::Vsr::TopologyGateEntry"),
         {&VsrClient::TopologyGateEntity::staticMetaObject,
          [] { return Vsr::EntityEntryPtr(new Vsr::TopologyGateEntry); }}},
        {QStringLiteral("::Vsr::DiodeEntry"),
         {&VsrClient::DiodeEntity::staticMetaObject, [] { return Vsr::EntityEntryPtr(new Vsr::DiodeEntry); }}},
    };
    return table;
}

// Where a wire meets an entity drawn at position: the middle of its 64-unit
// default graphic.
QPoint entityCentre(VsrClient::Entity* entity)
{
    // An entity laid out at (100, 50) gives (132, 82).
    const Vsr::EntityLayoutPtr layout = entity->layout();
    return QPoint(layout->x + 32, layout->y + 32);
}

} // namespace

OfflineTopology::OfflineTopology(QObject* parent)
    : Topology(parent)
{
}

OfflineTopology::~OfflineTopology() = default;

void OfflineTopology::setSceneSize(int width, int height)
{
    d->layout.width = width;
    d->layout.height = height;
}

VsrClient::Entity* OfflineTopology::addEntity(qlonglong id, const Vsr::EntityEntryPtr& entry, QPoint position,
                                               int plugCount)
{
    const auto kind = kinds().constFind(QString::fromStdString(entry->ice_id()));
    if (kind == kinds().constEnd())
        return nullptr;
    // newInstance() yields null unless the class has an invokable constructor taking a QObject*;
    // the entity is then refused before anything is registered.
    auto* entity = qobject_cast<VsrClient::Entity*>(kind->liveClass->newInstance(Q_ARG(QObject*, this)));
    if (!entity)
        return nullptr;

    VsrClient::GenericEntityPrivate* const p = privateOf(entity);
    p->id = id;
    p->topology = this;
    // Entity 7 gets entry id 1007 unless its entry already has an id. This must be settled before
    // the entity is filed under entryId() in entitiesByEntry below.
    if (entry->id == 0)
        entry->id = 1000 + id;
    entity->setEntry(entry);
    for (int number = 1; number <= plugCount; ++number) {
        Vsr::Plug plug;
        plug.number = number;
        plug.name = QStringLiteral("eth%1").arg(number);
        plug.used = false;
        p->plugs.insert(number, plug);
    }

    Vsr::EntityLayoutPtr layout = new Vsr::EntityLayout;
    layout->id = int(id);
    layout->x = position.x();
    layout->y = position.y();
    entity->setLayout(layout);

    d->entities.insert(id, entity);
    d->entitiesByEntry.insert(entity->entryId(), entity);
    return entity;
}

void OfflineTopology::setEntry(qlonglong id, const QString& name, const QString& uuid)
{
    Vsr::TopologyEntryPtr entry = new Vsr::TopologyEntry;
    entry->id = id;
    entry->name = name;
    entry->uuid = uuid;
    // The former entry is freed at once, so a pointer to it must not be kept across a second call.
    delete d->entry;
    d->entry = new VsrClient::TopologyEntry(entry, QPixmap(), this);
}

VsrClient::Entity* OfflineTopology::addEntity(qlonglong id, const QString& typeId, const QString& name,
                                               QPoint position, int plugCount)
{
    const auto kind = kinds().constFind(typeId);
    if (kind == kinds().constEnd())
        return nullptr;
    Vsr::EntityEntryPtr entry = kind->newEntry();
    entry->name = name;
    // The id is padded to twelve decimal digits: 7 gives a UUID ending in 000000000007, so
    // different ids from 0 up to twelve digits give different UUIDs.
    entry->uuid = QStringLiteral("00000000-0000-0000-0000-%1").arg(id, 12, 10, QLatin1Char('0'));
    return addEntity(id, entry, position, plugCount);
}

VsrClient::WireEntity* OfflineTopology::addWire(qlonglong id, qlonglong fromId, int fromPort, qlonglong toId,
                                                 int toPort, int visualLayout, const QString& colour,
                                                 QPoint fromPoint, QPoint toPoint)
{
    auto* wire = new VsrClient::WireEntity(this);
    auto* const p = static_cast<VsrClient::WireEntityPrivate*>(privateOf(wire));
    p->id = id;
    p->topology = this;
    Vsr::EntityEntryPtr entry = new Vsr::WireEntry;
    entry->id = 1000 + id;
    entry->name = QStringLiteral("wire %1").arg(id);
    wire->setEntry(entry);

    Vsr::WireLayoutPtr layout = new Vsr::WireLayout;
    layout->id = int(id);
    layout->visualLayout = visualLayout;
    layout->color = colour;

    // Connects one end of the wire, wirePort 0 being the "from" side and 1 the "to" side, and
    // returns the point where that end is drawn. An id with no entity behind it, such as -1,
    // leaves entityPlug unset and returns the loose point, but a link is still inserted.
    const auto plugEnd = [this, id, p](qlonglong entityId, int entityPort, int wirePort, QPoint loose) {
        Vsr::TopologyLink link;
        link.wirePlug = plugString(id, wirePort);
        QPoint point = loose;
        auto* entity = qobject_cast<VsrClient::Entity*>(d->entities.value(entityId));
        if (entity) {
            link.entityPlug = plugString(entityId, entityPort);
            // The port should be one that addEntity() numbered, from 1 to plugCount, because
            // operator[] adds a new plug for an unknown number.
            privateOf(entity)->plugs[entityPort].used = true;
            point = entityCentre(entity);
            if (wirePort == 0) {
                p->fromEntityId = entityId;
                p->fromPort = entityPort;
                p->fromEntity = entity;
            } else {
                p->toEntityId = entityId;
                p->toPort = entityPort;
                p->toEntity = entity;
            }
        }
        d->links.insert(id, link);
        return point;
    };
    // With one end on an entity at (0, 0) and the other loose at (300, 40), the wire runs from
    // (32, 32) to (300, 40).
    const QPoint from = plugEnd(fromId, fromPort, 0, fromPoint);
    const QPoint to = plugEnd(toId, toPort, 1, toPoint);
    layout->x1 = from.x();
    layout->y1 = from.y();
    layout->x2 = to.x();
    layout->y2 = to.y();
    wire->setLayout(layout);

    d->wires.insert(id, wire);
    return wire;
}

void OfflineTopology::finishContent()
{
    // Set before the signal, so that slots connected to it already see the content as loaded.
    d->contentLoaded = true;
    Q_EMIT contentLoaded();
}

void OfflineTopology::dropEntity(qlonglong id)
{
    // An id that is not a wire's is taken for an entity's, so a wire sharing an entity's id would
    // be the one removed.
    if (d->wires.contains(id))
        _wireRemovedSlot(id);
    else
        _entityRemovedSlot(id);
}

VsrClient::GenericEntityPrivate* OfflineTopology::privateOf(VsrClient::GenericEntity* entity)
{
    return EntityAccess::privateOf(entity);
}

void OfflineTopology::setStatus(VsrClient::GenericEntity* entity, int status)
{
    // Stored first, so that receivers of the signal read the new value; the signal goes out even
    // when the status is unchanged.
    privateOf(entity)->status = status;
    Q_EMIT entity->statusChanged(entity);
}

} // namespace CpnTest
