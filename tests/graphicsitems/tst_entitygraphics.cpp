// The entity items: the factory's kinds and graphics, snapping to the fine
// and coarse grids, the layouts they send and the ones pushed to them, the
// state graphic and node label, the label modes, the icon ring, the icons of
// hybrid cards and access points with the peers window, and where wire ends
// attach on each side.

#include "DomainEntityGraphics.h"
#include "EditorFixture.h"
#include "ModalAnswer.h"
#include "EntityActionDispatcher.h"
#include "EntityActionHandler.h"
#include "EntityInfosGraphics.h"
#include "LibrSvgItem.h"
#include "LibrSvgRenderer.h"
#include "ResourceCache.h"
#include "ResourcePaths.h"
#include "StatusBarGraphics.h"
#include "TopologyView.h"
#include "WifiAPConnectedPeersWidget.h"

#include <MessageRecorder.h>

#include <libvsrclient/entity/DomainEntity.h>
#include <libvsrclient/entity/HybridNetcardEntity.h>
#include <libvsrclient/entity/WifiAPEntity.h>

#include <common/entries.h>

#include <QAction>
#include <QApplication>
#include <QDomDocument>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QListView>
#include <QTextDocument>
#include <QtTest>

#include <cmath>

using namespace Cpn;
using CpnTest::EditorFixture;
using CpnTest::OfflineTopology;

namespace {

// A single arg call fills all four places, since QString::arg replaces every occurrence of the
// lowest marker. A side of 128 thus gives a 128 by 128 document filled by its rectangle, which
// makes positions around it easy to calculate.
QByteArray squareDocument(int side)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\">"
                          "<rect width=\"%1\" height=\"%1\" fill=\"#808080\"/></svg>")
        .arg(side)
        .toUtf8();
}

// Records the layouts the item sends from this call on; earlier ones are lost, so call it before
// the step under test. The list lives on the heap and is deleted with the item, so a reference to
// it must not be used after the item is gone.
QList<Vsr::EntityLayoutPtr> *sentLayouts(EntityGraphics *item)
{
    auto *sent = new QList<Vsr::EntityLayoutPtr>;
    QObject::connect(item, &QObject::destroyed, [sent] { delete sent; });
    QObject::connect(item, &EntityGraphics::layoutChanged,
                     [sent](Vsr::EntityLayoutPtr layout) { sent->append(layout); });
    return sent;
}

// Writes to the application's default settings, which initTestCase isolates first. The tests use 0
// for the centre, 1 for places spread automatically and 2 for fixed steps.
void setWireOriginMode(int mode)
{
    QSettings().setValue(QStringLiteral("Wires/wireOriginMode"), mode);
}

// Works on a clone, so the layout the entity holds stays as it was until setLayout brings in the
// new one. Fields other than the position, such as the id, are carried over. ice_clone returns the
// base object type, hence the cast.
Vsr::EntityLayoutPtr pushedLayout(VsrClient::Entity *entity, int x, int y)
{
    Vsr::EntityLayoutPtr layout = Vsr::EntityLayoutPtr::dynamicCast(entity->layout()->ice_clone());
    layout->x = x;
    layout->y = y;
    return layout;
}

} // namespace

class TestEntityGraphics : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls init before each test function and each data row, so first() and last() on the
    // recorded messages refer to the current run.
    void init() { MessageRecorder::clear(); }

    void factoryMakesTheItemOfTheKind_data();
    void factoryMakesTheItemOfTheKind();
    void factoryRefusals();
    void switchGraphicFollowsTheType();
    void customGraphicSizeIsClamped_data();
    void customGraphicSizeIsClamped();
    void customGraphicWithoutContentFallsBack();
    void unreadableGraphicGetsAStandIn();

    void snapping_data();
    void snapping();
    void firstDisplaySnapsTheLayout();
    void onlyChangedLayoutsLeave();
    void pushedLayouts();

    void stateGraphicAndNodeLabel();
    void labelModes_data();
    void labelModes();

    void iconRing();
    void iconsStayInsideTheScene();
    void hybridCardShowsItsAddresses();
    void accessPointPeersAndWindow();

    void wireEnds_data();
    void wireEnds();
    void wiresOfASideAreSorted();

private:
    // Items are handed pointers to these renderers. As members they outlive the editor and items
    // that are local to a test function.
    LibrSvgRenderer m_graphic128{squareDocument(128)};
    LibrSvgRenderer m_graphic184{squareDocument(184)};
};

void TestEntityGraphics::initTestCase()
{
    // Comes before anything reads or writes settings, because the wire tests change the origin
    // mode and must not touch the user's own.
    CpnTest::isolateSettings("tst_entitygraphics");
    MessageRecorder::install();
}

// The type ids are in Ice notation with leading colons. The class names are those the meta-object
// reports, namespace included.
void TestEntityGraphics::factoryMakesTheItemOfTheKind_data()
{
    QTest::addColumn<QString>("typeId");
    QTest::addColumn<QString>("itemClass");
    QTest::addColumn<QString>("graphic");
    QTest::newRow("domain") << "::Vsr::DomainEntry" << "Cpn::DomainEntityGraphics" << GRAPHIC_DOMAIN;
    QTest::newRow("switch") << "::Vsr::SwitchEntry" << "Cpn::SwitchEntityGraphics" << GRAPHIC_SWITCH;
    QTest::newRow("hybrid card") << "::Vsr::HybridNetcardEntry" << "Cpn::HybridNetcardEntityGraphics"
                                 << GRAPHIC_HYBRID_NETCARD;
    QTest::newRow("access point") << "::Vsr::WifiAPEntry" << "Cpn::WifiAPEntityGraphics" << GRAPHIC_WIFI_AP;
    QTest::newRow("topology gate") << "::Vsr::TopologyGateEntry" << "Cpn::TopologyBridgeEntityGraphics"
                                   << GRAPHIC_TOPOLOGY_GATE;
    QTest::newRow("diode") << "::Vsr::DiodeEntry" << "Cpn::DiodeEntityGraphics" << GRAPHIC_DIODE;
}

void TestEntityGraphics::factoryMakesTheItemOfTheKind()
{
    QFETCH(QString, typeId);
    QFETCH(QString, itemClass);
    QFETCH(QString, graphic);
    EditorFixture editor;
    EntityGraphics *item = editor.entityItem(7, typeId, QPoint(200, 300));
    QVERIFY(item);
    // className() names the most derived class that has its own Q_OBJECT, so a kind that lacks the
    // macro would show up here under its base's name.
    QCOMPARE(QString::fromLatin1(item->metaObject()->className()), itemClass);
    QCOMPARE(item->scene(), editor.area.scene());
    QCOMPARE(item->entityId(), qlonglong(7));
    // Both coordinates are multiples of 10 already, so snapping leaves them alone.
    QCOMPARE(item->pos(), QPointF(200, 300));
    // Masked to the two flags of interest; the item is free to set others.
    QCOMPARE(item->flags() & (QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable),
             QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    // The items report the type of a plain rectangle, so type() cannot tell an entity item from
    // any other QGraphicsRectItem.
    QCOMPARE(item->type(), int(QGraphicsRectItem::Type));
    QCOMPARE(item->defaultGraphicPath(), graphic);
    QCOMPARE(item->graphicItem()->renderer(), svgRenderer(graphic));
    // The state graphic sits behind the graphic (made before it, or below
    // it), the information box above.
    QVERIFY(item->statusItem()->zValue() <= item->graphicItem()->zValue());
    QCOMPARE(item->infos()->zValue(), item->graphicItem()->zValue() + 2);
    QCOMPARE(item->infos()->textItem()->toPlainText(), QStringLiteral("a"));
    QVERIFY(item->toolTip().contains(QStringLiteral("<b>Name:")));
}

void TestEntityGraphics::factoryRefusals()
{
    EditorFixture editor;
    // A null entity is accepted as input and answered with a null item.
    QVERIFY(!EntityGraphics::createEntityGraphics(nullptr, editor.area.scene(), &editor.area, nullptr));

    // An entity the platform gave no layout is reported and not drawn.
    auto *bare = new VsrClient::DomainEntity(&editor.topology);
    OfflineTopology::privateOf(bare)->id = 40;
    bare->setEntry(new Vsr::DomainEntry);
    QVERIFY(!EntityGraphics::createEntityGraphics(bare, editor.area.scene(), &editor.area, nullptr));
    QCOMPARE(MessageRecorder::messages().last().type, QtCriticalMsg);
    QCOMPARE(MessageRecorder::messages().last().text, QStringLiteral("Entity 40 has no layout: it is not drawn"));
    // Both refusals leave nothing behind in the scene.
    QVERIFY(editor.area.scene()->items().isEmpty());
}

void TestEntityGraphics::switchGraphicFollowsTheType()
{
    EditorFixture editor;
    Vsr::SwitchEntryPtr entry = new Vsr::SwitchEntry;
    entry->name = QStringLiteral("sw");
    entry->switchType = QStringLiteral("openVSwitch");
    VsrClient::Entity *entity = editor.topology.addEntity(1, entry, QPoint(100, 100));
    EntityGraphics *item = EntityGraphics::createEntityGraphics(entity, editor.area.scene(), &editor.area, nullptr);
    QCOMPARE(item->defaultGraphicPath(), GRAPHIC_SWITCH_OVS);

    // The type is changed on a clone: the entity still holds the first entry, and editing that one
    // in place would change old and new state together.
    Vsr::SwitchEntryPtr bridge = Vsr::SwitchEntryPtr::dynamicCast(entry->ice_clone());
    bridge->switchType = QStringLiteral("kernelBridge");
    entity->setEntry(bridge);
    // The refresh is what makes the item choose its graphic again. The path and the renderer then
    // have to change together.
    entity->emitRefreshed();
    QCOMPARE(item->defaultGraphicPath(), GRAPHIC_SWITCH);
    QCOMPARE(item->graphicItem()->renderer(), svgRenderer(GRAPHIC_SWITCH));
}

// Width and height are limited to 1 to 4096 separately, without keeping the proportions: 100000 by
// 5000 becomes a square of 4096 by 4096.
void TestEntityGraphics::customGraphicSizeIsClamped_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("asked size") << 200 << 100 << QSizeF(200, 100);
    QTest::newRow("zero and negative") << 0 << -5 << QSizeF(1, 1);
    QTest::newRow("huge") << 100000 << 5000 << QSizeF(4096, 4096);
}

void TestEntityGraphics::customGraphicSizeIsClamped()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QSizeF, size);
    // The 20 by 20 source differs from the size in each row, so the view box can match only if the
    // document was really rewritten. Loading the result also proves that it is still valid SVG.
    const QByteArray sized = EntityGraphics::sizedGraphic(squareDocument(20), width, height);
    LibrSvgRenderer renderer(sized);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBox().size(), size);
}

// The entry names a graphic, yet customGraphicKey() stays empty: it tells which custom graphic is
// in use, not which one was asked for.
void TestEntityGraphics::customGraphicWithoutContentFallsBack()
{
    EditorFixture editor;
    Vsr::DomainEntryPtr entry = new Vsr::DomainEntry;
    entry->name = QStringLiteral("vm");
    entry->graphic = QStringLiteral("logo.svg");
    VsrClient::Entity *entity = editor.topology.addEntity(1, entry, QPoint(100, 100));
    EntityGraphics *item = EntityGraphics::createEntityGraphics(entity, editor.area.scene(), &editor.area, nullptr);
    // No resource content for the key: the kind's graphic.
    QVERIFY(item->customGraphicKey().isEmpty());
    QCOMPARE(item->graphicItem()->renderer(), svgRenderer(GRAPHIC_DOMAIN));
}

// A kind whose graphic file cannot be read.
class BrokenGraphicItem : public EntityGraphics
{
public:
    using EntityGraphics::EntityGraphics;
    // The base constructor cannot reach this override, since virtual calls there still go to the
    // base class. The bad path therefore comes into play when addToScene runs.
    void setDefaultGraphic() override { setGraphicPath(QStringLiteral(":/graphics/no-such-graphic.svg")); }
};

void TestEntityGraphics::unreadableGraphicGetsAStandIn()
{
    EditorFixture editor;
    VsrClient::Entity *entity = editor.topology.addEntity(1, QStringLiteral("::Vsr::DomainEntry"),
                                                          QStringLiteral("vm"), QPoint(100, 100));
    // Constructed directly, because the factory would pick the regular domain item for this type
    // id.
    auto *item = new BrokenGraphicItem(entity, editor.area.scene(), &editor.area);
    item->addToScene();
    QCOMPARE(MessageRecorder::messages().first().text,
             QStringLiteral("Error when opening the file: :/graphics/no-such-graphic.svg"));
    // An unreadable file leaves the item with a renderer all the same, so code that uses the
    // graphic's size keeps working.
    QCOMPARE(item->graphicItem()->renderer(), svgRenderer(GRAPHIC_UNKNOWN));
    QCOMPARE(item->graphicItem()->boundingRect(), QRectF(0, 0, 64, 64));
}

void TestEntityGraphics::snapping_data()
{
    // A domain with a short name: its state graphic at (0, 0), its 64-wide
    // graphic at (8, 8), so the item is 72 wide from x 0, and its centre
    // lies 38 above the middle of its information box.
    QTest::addColumn<bool>("grid");
    // Where setPos is called with, and where the item ends up.
    QTest::addColumn<QPointF>("proposed");
    QTest::addColumn<QPointF>("placed");
    // The fine grid has steps of 10: 123 goes down to 120 and 127 up to 130.
    QTest::newRow("fine grid") << false << QPointF(123, 127) << QPointF(120, 130);
    // Up means towards the larger number also below zero: 125 gives 130, but -135 gives -130 and
    // not -140.
    QTest::newRow("fine grid, half-way values go up") << false << QPointF(125, -135) << QPointF(130, -130);
    // The coarse grid has steps of 128 and places the centre, not the corner. In x, 30 + 36 = 66
    // is past the half step of 64, so the centre goes to 128 and the item to 128 - 36 = 92. In y
    // the distance is 38: 100 + 38 = 138 goes to 128, which gives 90.
    QTest::newRow("grid shown, centre 66 goes up to 128") << true << QPointF(30, 100) << QPointF(92, 90);
    // 27 + 36 = 63 is just short of the half step, so the centre goes to 0 and the item to -36. In
    // y, 20 + 38 = 58 goes to 0 as well, which gives -38.
    QTest::newRow("grid shown, 63 goes down to 0") << true << QPointF(27, 20) << QPointF(-36, -38);
    // Below zero the result is not the nearest line. Adding the half step gives -70 + 64 = -6, and
    // cutting -6 / 128 towards zero leaves 0. In y, 300 + 38 = 338 goes to 384, which gives 346.
    QTest::newRow("grid shown, centre -70 goes to 0") << true << QPointF(-106, 300) << QPointF(-36, 346);
    // The same calculation one step further: -200 + 64 = -136, and -136 / 128 cut towards zero is
    // -1. The centre goes to -128 and the item to -128 - 36 = -164, although -256 would be nearer.
    QTest::newRow("grid shown, centre -200 goes to -128") << true << QPointF(-236, 300) << QPointF(-164, 346);
}

void TestEntityGraphics::snapping()
{
    QFETCH(bool, grid);
    QFETCH(QPointF, proposed);
    QFETCH(QPointF, placed);
    EditorFixture editor;
    EntityGraphics *item = editor.entityItem(1);
    // The coarse rows are calculated from half of this width, 36. If the graphic or its offset
    // changes, these two checks fail first and point to the cause.
    QCOMPARE(item->boundingRect().x(), qreal(0));
    QCOMPARE(item->boundingRect().width(), qreal(72));
    editor.area.setGridShown(grid);
    // Snapping is part of setPos itself; no further call is needed for the item to land on the
    // grid.
    item->setPos(proposed);
    QCOMPARE(item->pos(), placed);
}

void TestEntityGraphics::firstDisplaySnapsTheLayout()
{
    EditorFixture editor;
    VsrClient::Entity *entity = editor.topology.addEntity(1, QStringLiteral("::Vsr::DomainEntry"),
                                                          QStringLiteral("vm"), QPoint(123, 127));
    // Constructed without the factory, so that the recording is connected before addToScene and
    // would catch a layout sent during the first display.
    auto *item = new DomainEntityGraphics(entity, editor.area.scene(), &editor.area);
    QList<Vsr::EntityLayoutPtr> &sent = *sentLayouts(item);
    item->addToScene();
    QCOMPARE(item->pos(), QPointF(120, 130));
    // The stored layout takes the snapped position too. It is what later positions are compared
    // with, so merely showing an entity that lies off the grid does not count as a change.
    QCOMPARE(QPoint(item->storedLayout()->x, item->storedLayout()->y), QPoint(120, 130));
    QVERIFY(sent.isEmpty());

    // Clamped into the scene, with the item's size.
    editor.area.scene()->setSceneRect(0, 0, 1000, 1000);
    // The right edge is what has to stay inside, so the largest x is the scene's width less the
    // item's. An item 72 wide stops at 928, which is no multiple of 10. The y of -50 is raised to
    // 0.
    item->moveTo(2000, -50, false);
    QCOMPARE(item->pos(), QPointF(1000 - item->boundingRect().width(), 0));
}

void TestEntityGraphics::onlyChangedLayoutsLeave()
{
    EditorFixture editor;
    VsrClient::Entity *entity = editor.topology.addEntity(1, QStringLiteral("::Vsr::DomainEntry"),
                                                          QStringLiteral("vm"), QPoint(100, 100));
    // Colour and label mode get values of their own, so that the layout sent after a move can be
    // seen to carry them along unchanged.
    Vsr::EntityLayoutPtr styled = pushedLayout(entity, 100, 100);
    styled->color = QStringLiteral("#00ff00");
    styled->customColor = true;
    styled->labelMode = Vsr::LABELSHOW;
    entity->setLayout(styled);
    EntityGraphics *item = EntityGraphics::createEntityGraphics(entity, editor.area.scene(), &editor.area, nullptr);
    QList<Vsr::EntityLayoutPtr> &sent = *sentLayouts(item);

    // Nothing has moved since the item was made, so this call has nothing to send.
    item->sendLayoutIfChanged();
    // 203 and 98 snap to (200, 100), where the next call puts the item again. Moving sends nothing
    // by itself, so a drag through many positions costs one layout at its end.
    item->setPos(203, 98);
    item->setPos(200, 100);
    QVERIFY(sent.isEmpty());
    item->sendLayoutIfChanged();
    QCOMPARE(sent.size(), 1);
    const Vsr::EntityLayoutPtr layout = sent.first();
    QCOMPARE(layout->id, 1);
    QCOMPARE(QPoint(layout->x, layout->y), QPoint(200, 100));
    QCOMPARE(layout->color, QStringLiteral("#00ff00"));
    QVERIFY(layout->customColor);
    QCOMPARE(layout->labelMode, Vsr::LABELSHOW);
    // A move back to the same whole position sends nothing.
    item->setPos(201, 99);
    item->sendLayoutIfChanged();
    QCOMPARE(sent.size(), 1);
}

void TestEntityGraphics::pushedLayouts()
{
    EditorFixture editor;
    EntityGraphics *item = editor.entityItem(1, QStringLiteral("::Vsr::DomainEntry"), QPoint(100, 100));
    VsrClient::Entity *entity = item->entity();
    QList<Vsr::EntityLayoutPtr> &sent = *sentLayouts(item);
    QCOMPARE(item->labelColour(), QColor(Qt::white));

    // A pushed position is snapped like a move, and is not sent back.
    entity->setLayout(pushedLayout(entity, 303, 311));
    QCOMPARE(item->pos(), QPointF(300, 310));
    QVERIFY(sent.isEmpty());

    // The same position with another label colour: nothing moves, the
    // colour applies.
    Vsr::EntityLayoutPtr recoloured = pushedLayout(entity, 303, 311);
    recoloured->color = QStringLiteral("#ff0000");
    recoloured->customColor = true;
    entity->setLayout(recoloured);
    QCOMPARE(item->pos(), QPointF(300, 310));
    QCOMPARE(item->labelColour(), QColor(Qt::red));
    QCOMPARE(item->infos()->textItem()->defaultTextColor(), QColor(Qt::red));

    // A colour that names nothing gives white.
    Vsr::EntityLayoutPtr invalid = pushedLayout(entity, 300, 310);
    invalid->color = QStringLiteral("not a colour");
    // The flag stays on, so white has to come from the name that cannot be read and not from the
    // custom colour being switched off.
    invalid->customColor = true;
    entity->setLayout(invalid);
    QCOMPARE(item->labelColour(), QColor(Qt::white));
}

void TestEntityGraphics::stateGraphicAndNodeLabel()
{
    EditorFixture editor;
    EntityGraphics *item = editor.entityItem(1);
    VsrClient::Entity *entity = item->entity();
    QVERIFY(!item->nodeLabel());

    // The node name is written first, since the status change that follows is what makes the item
    // read it and create the label.
    OfflineTopology::privateOf(entity)->nodeName = QStringLiteral("<b>node</b>");
    OfflineTopology::setStatus(entity, Vsr::STARTED);
    QCOMPARE(static_cast<LibrSvgItem *>(item->statusItem())->renderer(), svgRenderer(GRAPHIC_STARTED));
    // Strictly below here, where the factory test also allows equal values.
    QVERIFY(item->statusItem()->zValue() < item->graphicItem()->zValue());
    // Node names from the platform are shown as they stand.
    QVERIFY(item->nodeLabel());
    // Had the name been taken as HTML, the plain text would be just "node" without the tags.
    QCOMPARE(item->nodeLabel()->toPlainText(), QStringLiteral("<b>node</b>"));
    QVERIFY(item->nodeLabel()->font().italic());
    QCOMPARE(item->nodeLabel()->font().pixelSize(), 10);

    // One switch hides both the state graphic and the node label.
    item->setStatusIconVisibility(false);
    QVERIFY(!item->statusItem()->isVisible());
    QVERIFY(!item->nodeLabel()->isVisible());
    // A new state graphic and a node label made now stay hidden.
    OfflineTopology::privateOf(entity)->nodeName.clear();
    entity->emitRefreshed();
    QVERIFY(!item->nodeLabel());
    OfflineTopology::privateOf(entity)->nodeName = QStringLiteral("node2");
    OfflineTopology::setStatus(entity, Vsr::STOPPED);
    QVERIFY(!item->statusItem()->isVisible());
    QVERIFY(item->nodeLabel());
    QVERIFY(!item->nodeLabel()->isVisible());
    // The default argument means visible.
    item->setStatusIconVisibility();
    QVERIFY(item->statusItem()->isVisible() && item->nodeLabel()->isVisible());
}

// The two explicit modes are paired with the opposite default, so the result can only come from
// the mode. The default mode is tried with both settings, because it has to follow them.
void TestEntityGraphics::labelModes_data()
{
    QTest::addColumn<int>("labelMode");
    QTest::addColumn<bool>("byDefault");
    QTest::addColumn<bool>("shown");
    QTest::newRow("default, labels on") << int(Vsr::LABELDEFAULT) << true << true;
    QTest::newRow("default, labels off") << int(Vsr::LABELDEFAULT) << false << false;
    QTest::newRow("always shown") << int(Vsr::LABELSHOW) << false << true;
    QTest::newRow("always hidden") << int(Vsr::LABELHIDE) << true << false;
}

void TestEntityGraphics::labelModes()
{
    QFETCH(int, labelMode);
    QFETCH(bool, byDefault);
    QFETCH(bool, shown);
    EditorFixture editor;
    EntityGraphics *item = editor.entityItem(1);
    // The new position has no part in the result; the layout is pushed for its label mode.
    Vsr::EntityLayoutPtr layout = pushedLayout(item->entity(), 1000, 1000);
    layout->labelMode = Vsr::LabelMode(labelMode);
    item->entity()->setLayout(layout);
    item->setLabelsDisplayedByDefault(byDefault);
    // Called after both the mode and the default are in place, so the check does not depend on
    // which of them was set first.
    item->updateLabelVisibility();
    QCOMPARE(item->infos()->isVisible(), shown);
}

void TestEntityGraphics::iconRing()
{
    EditorFixture editor;
    EntityGraphics *item = editor.entityItem(1);
    // A graphic of known size replaces the domain's, since the radii below depend on it. Half of
    // 128 gives the centre used next.
    item->graphicItem()->setRenderer(&m_graphic128);
    const QPointF centre = item->graphicItem()->pos() + QPointF(64, 64);
    QList<qlonglong> keys;
    for (int i = 0; i < 20; ++i)
        keys.append(item->addIcon(new LibrSvgItem(GRAPHIC_COMMUNICATING, item)));
    // Keys are handed out from 0 in the order of adding, and the rest of the test finds icons by
    // them.
    QCOMPARE(keys.first(), qlonglong(0));
    QCOMPARE(keys.last(), qlonglong(19));
    QMap<int, int> rings;
    for (qlonglong key : keys) {
        QGraphicsItem *icon = item->icon(key);
        QCOMPARE(icon->zValue(), qreal(100));
        // The icon's position is its top-left corner; half of its 16 pixels leads to its centre.
        // The distance is rounded before counting, so that small fractions do not split one ring
        // into several entries.
        const QPointF offset = icon->pos() + QPointF(8, 8) - centre;
        rings[int(std::round(std::hypot(offset.x(), offset.y())))]++;
    }
    // 16-pixel icons around a 128-pixel graphic: 13 places at radius 105,
    // the 7 others at 146.
    QCOMPARE(rings, (QMap<int, int>{{105, 13}, {146, 7}}));
    // The icons added last go first: the last one up and to the right.
    const QPointF last = item->icon(19)->pos() + QPointF(8, 8) - centre;
    QVERIFY(last.x() > 0 && last.y() < 0);

    // Removing one moves no other icon.
    const QPointF before = item->icon(3)->pos();
    item->removeIcon(5);
    QVERIFY(!item->icon(5));
    QCOMPARE(item->icon(3)->pos(), before);
    // An unknown key is ignored: of 20 icons only number 5 is gone, which leaves 19.
    item->removeIcon(99);
    QCOMPARE(item->iconKeys().size(), 19);
}

void TestEntityGraphics::iconsStayInsideTheScene()
{
    // The item in the scene's top-left corner: the places of the first ring
    // that leave the scene are not used.
    EditorFixture editor(QRectF(0, 0, 1000, 1000));
    // With the item at (0, 0), places above and to the left of its graphic would have negative
    // scene coordinates.
    EntityGraphics *item = editor.entityItem(1, QStringLiteral("::Vsr::DomainEntry"), QPoint(0, 0));
    for (int i = 0; i < 6; ++i)
        item->addIcon(new LibrSvgItem(GRAPHIC_COMMUNICATING, item));
    for (qlonglong key : item->iconKeys()) {
        // Compared in scene coordinates and with the icon's whole rectangle, so an icon that is
        // partly outside fails as well.
        const QRectF placed = item->icon(key)->sceneBoundingRect();
        QVERIFY2(QRectF(0, 0, 1000, 1000).contains(placed), qPrintable(QStringLiteral("%1,%2").arg(placed.x()).arg(placed.y())));
    }

    // Before the item has its graphic, icons are kept but not placed.
    VsrClient::Entity *entity = editor.topology.addEntity(2, QStringLiteral("::Vsr::DomainEntry"),
                                                          QStringLiteral("b"), QPoint(500, 500));
    // Constructed but not added with addToScene, which is the step that gives an item its graphic.
    // Declared after the editor, it is also destroyed before it.
    DomainEntityGraphics unplaced(entity, editor.area.scene(), &editor.area);
    auto *icon = new LibrSvgItem(GRAPHIC_COMMUNICATING, &unplaced);
    unplaced.addIcon(icon);
    // (0, 0) is where a new graphics item starts, so the icon has not been moved.
    QCOMPARE(icon->pos(), QPointF(0, 0));
}

void TestEntityGraphics::hybridCardShowsItsAddresses()
{
    EditorFixture editor;
    VsrClient::Entity *entity = editor.topology.addEntity(1, QStringLiteral("::Vsr::HybridNetcardEntry"),
                                                          QStringLiteral("card"), QPoint(1000, 1000));
    auto *card = qobject_cast<VsrClient::HybridNetcardEntity *>(entity);
    // The address is put in before the item exists and without a signal, so the item has to read
    // the known addresses when it is made.
    static_cast<VsrClient::HybridNetcardEntityPrivate *>(OfflineTopology::privateOf(card))->macAddresses
        .insert(QStringLiteral("02:00:00:00:00:01"), true);
    EntityGraphics *item = EntityGraphics::createEntityGraphics(entity, editor.area.scene(), &editor.area, nullptr);
    QCOMPARE(item->iconKeys().size(), 1);
    QCOMPARE(item->icon(item->iconKeys().first())->toolTip(),
             Qt::convertFromPlainText(QStringLiteral("MAC address: 02:00:00:00:00:01"), Qt::WhiteSpaceNormal));

    // Repeats the address that already has an icon. The count of 2 below is made up of that icon
    // and the one for the second address.
    Q_EMIT card->macAddressAdded(QStringLiteral("02:00:00:00:00:01"));
    Q_EMIT card->macAddressAdded(QStringLiteral("02:00:00:00:00:02"));
    QCOMPARE(item->iconKeys().size(), 2);
    // An address without an icon is ignored.
    Q_EMIT card->macAddressRemoved(QStringLiteral("02:00:00:00:00:09"));
    Q_EMIT card->macAddressRemoved(QStringLiteral("02:00:00:00:00:01"));
    // The address left over keeps key 1, the one it was given: keys are not renumbered when an
    // earlier icon goes.
    QCOMPARE(item->iconKeys(), QList<qlonglong>{1});
}

void TestEntityGraphics::accessPointPeersAndWindow()
{
    EditorFixture editor;
    // The peers window opens as a child of this area's view, and its visibility is checked below.
    editor.area.show();
    Vsr::WifiAPEntryPtr entry = new Vsr::WifiAPEntry;
    entry->name = QStringLiteral("ap");
    // Markup in the SSID and in one peer name shows whether text from outside is displayed as it
    // stands.
    entry->ssid = QStringLiteral("<i>lab</i>");
    auto *accessPoint = qobject_cast<VsrClient::WifiAPEntity *>(editor.topology.addEntity(1, entry, QPoint(1000, 1000)));
    // Set before the item is created, so both peers get their icons from the initial list, with
    // keys 0 and 1 in its order.
    static_cast<VsrClient::WifiAPEntityPrivate *>(OfflineTopology::privateOf(accessPoint))->connectedPeers =
        QStringList{QStringLiteral("p1"), QStringLiteral("<b>p2</b>")};
    EntityGraphics *item = EntityGraphics::createEntityGraphics(accessPoint, editor.area.scene(), &editor.area,
                                                                nullptr);
    QCOMPARE(item->iconKeys().size(), 2);
    // Tool tips may be rendered as rich text, so the name has to be escaped in them.
    QVERIFY(item->icon(1)->toolTip().contains(QStringLiteral("&lt;b&gt;p2&lt;/b&gt;")));

    // The offer is made only when the argument is false.
    QVERIFY(item->contextMenuActions(true).isEmpty());
    const QList<EntityActionHandler *> offers = item->contextMenuActions(false);
    QCOMPARE(offers.size(), 1);
    // Class name plus number: items of the same kind offer equal keys, which is what lets
    // mergeActions join them into one menu action.
    QCOMPARE(offers.first()->key(), QStringLiteral("Cpn::WifiAPEntityGraphics0"));
    const QList<EntityActionDispatcher *> menu = EntityActionDispatcher::mergeActions({offers});
    // Owned by the offer, which goes with the item.
    QAction *action = menu.first()->createAction(true);
    QCOMPARE(action->text(), QStringLiteral("Display Connected Peers"));
    action->trigger();

    WifiAPConnectedPeersWidget *window = editor.area.view()->findChild<WifiAPConnectedPeersWidget *>();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    // Not modal, so the editor stays usable and the list can change while the window is open.
    QVERIFY(!window->isModal());
    QCOMPARE(window->windowTitle(), QStringLiteral("Connected Peers"));
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("labelSsid"))->text(), QStringLiteral("SSID: <i>lab</i>"));
    // A QLabel guesses the format by default and would render the tags in the SSID.
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("labelSsid"))->textFormat(), Qt::PlainText);
    const QAbstractItemModel *model = window->findChild<QListView *>(QStringLiteral("listView"))->model();
    QCOMPARE(model->rowCount(), 2);

    // Joins are listed at the end, duplicates too; a leave removes every
    // equal line, and one for a peer not listed changes nothing.
    Q_EMIT accessPoint->peerJoined(QStringLiteral("p3"));
    window->_peerJoinedSlot(QStringLiteral("p3"));
    QCOMPARE(window->peers(), (QStringList{QStringLiteral("p1"), QStringLiteral("<b>p2</b>"), QStringLiteral("p3"),
                                           QStringLiteral("p3")}));
    QCOMPARE(item->iconKeys().size(), 3);
    // One signal takes out both p3 lines of the window and the one icon of the item.
    Q_EMIT accessPoint->peerLeft(QStringLiteral("p3"));
    Q_EMIT accessPoint->peerLeft(QStringLiteral("nobody"));
    QCOMPARE(window->peers(), (QStringList{QStringLiteral("p1"), QStringLiteral("<b>p2</b>")}));
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(item->iconKeys().size(), 2);

    // The window goes when its access point's item goes.
    QPointer<WifiAPConnectedPeersWidget> guarded(window);
    QString warning;
    // Arranged before the item is deleted: the message box waits for an answer, and nobody would
    // be there to give it. The helper also stores the text it found.
    CpnTest::answerMessageBox(QMessageBox::Ok, nullptr, &warning);
    delete item;
    QTRY_COMPARE_WITH_TIMEOUT(warning, QStringLiteral("\"ap\" was deleted. Operation aborted."), 5000);
    // Either end is accepted, deleted or merely closed.
    QTRY_VERIFY_WITH_TIMEOUT(guarded.isNull() || !guarded->isVisible(), 5000);
}

void TestEntityGraphics::wireEnds_data()
{
    // The wires leave the top side; their other ends are far above, to the
    // right, in the order of their ids.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<qreal>>("xs");
    // The places run from left to right as 88 + 7 * i with i from 1: 95, 102 and 109.
    QTest::newRow("fixed, 3 wires around x 100") << 2 << 3 << QList<qreal>{95, 102, 109};
    // For 40 wires steps of 7 would take 280 pixels, more than the 184 of the graphic. The step
    // shrinks to 4 and the places run from 4 to 160.
    QList<qreal> forty;
    for (int i = 1; i <= 40; ++i)
        forty.append(4 * i);
    QTest::newRow("fixed, 40 wires: step 4 from 0") << 2 << 40 << forty;
    // All the wires share the centre of the graphic, however many there are.
    QTest::newRow("center") << 0 << 3 << QList<qreal>{100, 100, 100};
}

void TestEntityGraphics::wireEnds()
{
    QFETCH(int, mode);
    QFETCH(int, count);
    QFETCH(QList<qreal>, xs);
    // Written before the editor and its items exist, so the mode holds from their first use of it.
    setWireOriginMode(mode);
    EditorFixture editor;
    EntityGraphics *item = editor.entityItem(1, QStringLiteral("::Vsr::DomainEntry"), QPoint(1000, 1000), count);
    // A 184-wide graphic at (8, 8): its centre is at x 100.
    item->graphicItem()->setRenderer(&m_graphic184);
    QList<WireGraphics *> wires;
    for (int i = 0; i < count; ++i) {
        // The graphic's centre is at (1100, 1100) in the scene, so each wire rises 2000 while
        // going 100 to 490 to the right. That is steep enough for the top side, and x grows with
        // the id.
        WireGraphics *wire = editor.wireItem(editor.topology.addWire(100 + i, 1, i + 1, -1, 0, 0,
                                                                     QStringLiteral("#000000"), QPoint(),
                                                                     QPoint(1200 + 10 * i, -900)));
        wire->setFrom(item, i + 1);
        wires.append(wire);
    }
    QCOMPARE(item->wires(EntityGraphics::Top).size(), count);
    // Checked in a loop of its own, after all the wires are attached: the places depend on how
    // many share the side, so each further wire may shift the earlier ones.
    for (int i = 0; i < count; ++i) {
        QCOMPARE(item->sideOf(wires.at(i)), int(EntityGraphics::Top));
        // Along the line through the graphic's centre.
        QCOMPARE(wires.at(i)->fromPoint(), item->mapToScene(QPointF(xs.at(i), 100)));
    }
    // Settings last beyond a test, so the centre mode is put back for whatever runs next.
    setWireOriginMode(0);
}

void TestEntityGraphics::wiresOfASideAreSorted()
{
    setWireOriginMode(1);
    EditorFixture editor;
    EntityGraphics *item = editor.entityItem(1, QStringLiteral("::Vsr::DomainEntry"), QPoint(1000, 1000));
    // Heading down-right first, then up-right: the upper one comes first.
    WireGraphics *down = editor.wireItem(editor.topology.addWire(10, 1, 1, -1, 0, 0, QStringLiteral("#000000"),
                                                                 QPoint(), QPoint(2900, 1400)));
    WireGraphics *up = editor.wireItem(editor.topology.addWire(11, 1, 2, -1, 0, 0, QStringLiteral("#000000"),
                                                               QPoint(), QPoint(2900, 700)));
    down->setFrom(item, 1);
    up->setFrom(item, 2);
    QCOMPARE(item->wires(EntityGraphics::Right), (QList<WireGraphics *>{up, down}));
    // Automated: spread over the item's height from its origin.
    const qreal height = item->boundingRect().height();
    // Two wires divide the height into three equal parts and attach at the lines between them, the
    // first of the sorted list at one third and the second at two thirds.
    QCOMPARE(up->fromPoint().y(), item->y() + height / 3);
    QCOMPARE(down->fromPoint().y(), item->y() + 2 * height / 3);
    setWireOriginMode(0);
}

QTEST_MAIN(TestEntityGraphics)
#include "tst_entitygraphics.moc"
