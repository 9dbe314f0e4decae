// A topology whose content is built in memory, without a platform: live
// entities of the kinds the editor draws, wires between their plugs, the
// links and the layouts, as the client library holds them once a content
// load has ended. It has no proxy, so whatever the editor sends to the
// platform is dropped. For the tests and benchmarks of the topology editor.
#ifndef CPNTEST_OFFLINETOPOLOGY_H
#define CPNTEST_OFFLINETOPOLOGY_H

#include <libvsrclient/Topology.h>

#include <common/entries.h>

#include <QPoint>
#include <QString>

namespace VsrClient {
class Entity;
class GenericEntity;
class GenericEntityPrivate;
class WireEntity;
}

namespace CpnTest {

class OfflineTopology : public VsrClient::Topology
{
    Q_OBJECT

public:
    explicit OfflineTopology(QObject* parent = nullptr);
    ~OfflineTopology() override;

    // Gives the topology an entry of that name and UUID (it has none at
    // first, so its UUID is empty).
    void setEntry(qlonglong id, const QString& name, const QString& uuid);

    // The scene size of the topology's layout (1000 x 1000 at first).
    void setSceneSize(int width, int height);

    // A live entity of the entry's kind (by its Slice type id), with the
    // given id, the layout at position and plugCount free plugs numbered
    // from 1 and named "eth<n>". Null for a kind the client has no live
    // class for, and for wires.
    VsrClient::Entity* addEntity(qlonglong id, const Vsr::EntityEntryPtr& entry, QPoint position, int plugCount = 4);
    // The same with a new entry of the Slice type id, named name.
    VsrClient::Entity* addEntity(qlonglong id, const QString& typeId, const QString& name, QPoint position,
                                 int plugCount = 4);

    // A wire from plug fromPort of entity fromId to plug toPort of entity
    // toId, drawn between the entities' positions with the visual layout and
    // colour given; the plugs become used. An entity id of -1 leaves that end
    // loose, at the point given for it (fromPoint, toPoint).
    VsrClient::WireEntity* addWire(qlonglong id, qlonglong fromId, int fromPort, qlonglong toId, int toPort,
                                   int visualLayout = 0, const QString& colour = QStringLiteral("#000000"),
                                   QPoint fromPoint = QPoint(), QPoint toPoint = QPoint());

    // Marks the content loaded and emits contentLoaded().
    void finishContent();

    // Removes an entity or a wire as the platform's removal push does: the
    // removal is announced, then the object is deleted.
    void dropEntity(qlonglong id);

    // The private part of a live entity, to set what the platform would
    // have sent (status, node, plugs, peers, addresses).
    static VsrClient::GenericEntityPrivate* privateOf(VsrClient::GenericEntity* entity);
    // Sets the entity's status and emits statusChanged().
    static void setStatus(VsrClient::GenericEntity* entity, int status);
};

} // namespace CpnTest

#endif
