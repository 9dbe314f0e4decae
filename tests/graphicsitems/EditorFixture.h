// A view area over a topology built in memory, for the tests of the scene
// items: entities and wires are added to the topology, and their items made
// through the items' own factories in the area's scene.
#ifndef CPNTEST_EDITORFIXTURE_H
#define CPNTEST_EDITORFIXTURE_H

#include "EntityGraphics.h"
#include "TopologyScene.h"
#include "TopologyViewArea.h"
#include "WireGraphics.h"

#include <OfflineTopology.h>

#include <libvsrclient/entity/Entity.h>
#include <libvsrclient/entity/WireEntity.h>

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

namespace CpnTest {

// Settings of the test process only.
inline void isolateSettings(const char *testName)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("caprona-tests"));
    QCoreApplication::setApplicationName(QString::fromLatin1(testName));
    QSettings().clear();
}

struct EditorFixture
{
    OfflineTopology topology;
    Cpn::TopologyViewArea area{&topology};

    // A scene large enough that nothing is clamped, unless a test says so.
    explicit EditorFixture(const QRectF &sceneRect = QRectF(-1000, -1000, 4000, 4000))
    {
        area.scene()->setSceneRect(sceneRect);
    }

    Cpn::EntityGraphics *entityItem(qlonglong id, const QString &typeId = QStringLiteral("::Vsr::DomainEntry"),
                                    QPoint position = QPoint(1000, 1000), int plugs = 4,
                                    const QString &name = QStringLiteral("a"))
    {
        VsrClient::Entity *entity = topology.addEntity(id, typeId, name, position, plugs);
        return Cpn::EntityGraphics::createEntityGraphics(entity, area.scene(), &area, nullptr);
    }

    Cpn::WireGraphics *wireItem(VsrClient::WireEntity *wire)
    {
        const Vsr::WireLayoutPtr layout = wire->layout();
        return Cpn::WireGraphics::createWireGraphics(wire, QPointF(layout->x1, layout->y1),
                                                     QPointF(layout->x2, layout->y2), area.scene(), &area,
                                                     nullptr);
    }

    // A wire whose both ends are loose, at from and to.
    Cpn::WireGraphics *looseWire(qlonglong id, QPoint from, QPoint to, int visualLayout = 0,
                                 const QString &colour = QStringLiteral("#000000"))
    {
        return wireItem(topology.addWire(id, -1, 0, -1, 0, visualLayout, colour, from, to));
    }
};

} // namespace CpnTest

#endif
