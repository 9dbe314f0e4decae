// The wire item: its bends, the layouts it emits and ignores, its context
// menu offers and requests, the plug numbers and the arrows of data diodes.

#include "EditorFixture.h"
#include "EntityActionDispatcher.h"
#include "EntityActionHandler.h"
#include "LibrSvgItem.h"
#include "WirePlugGraphic.h"

#include <MessageRecorder.h>

#include <libvsrclient/SwitchEntry.h>
#include <libvsrclient/entity/SwitchEntity.h>

#include <common/entries.h>

#include <QAction>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using namespace Cpn;
using CpnTest::EditorFixture;

namespace {

// Layouts are reference-counted Ice objects, so changing the one from layout() in place would also
// change what its other holders see. Tests alter a clone instead. ice_clone() returns the base
// type, hence the cast.
Vsr::WireLayoutPtr copyOf(const Vsr::WireLayoutPtr &layout)
{
    return Vsr::WireLayoutPtr::dynamicCast(layout->ice_clone());
}

// The layouts an item sends.
QList<Vsr::WireLayoutPtr> *sentLayouts(WireGraphics *wire)
{
    // The list lives as long as the wire and is deleted by the wire's destroyed() signal, so a
    // reference to it must not be used after the wire is gone. Layouts sent before this call are
    // not in it.
    auto *sent = new QList<Vsr::WireLayoutPtr>;
    QObject::connect(wire, &QObject::destroyed, [sent] { delete sent; });
    QObject::connect(wire, &WireGraphics::layoutChanged, [sent](Vsr::WireLayoutPtr layout) { sent->append(layout); });
    return sent;
}

// The scene around the rectangle, painted on a transparent image.
QImage renderScene(QGraphicsScene *scene, const QRectF &rect)
{
    // The image has the size of the rectangle, so one scene unit is one pixel, and pixel (0, 0) is
    // the rectangle's top left corner. The tests rely on this when they turn scene points into
    // pixels.
    QImage image(rect.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    scene->render(&painter, QRectF(QPointF(0, 0), rect.size()), rect);
    painter.end();
    return image;
}

} // namespace

// Most tests build a fresh EditorFixture and take wires from it, either loose, plugged by hand
// with setFrom() and setTo(), or built by the view area after finishContent(). Settings and
// recorded messages are shared by the whole run, so they are isolated once and then cleared or
// removed by the tests.
class TestWireGraphics : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before each data row too, so messages().last() can't return a message
    // from an earlier row.
    void init() { MessageRecorder::clear(); }

    void bends_data();
    void bends();
    void aWireNeedsTwoPoints();
    void onlyChangedLayoutsLeave();
    void endsFollowTheEntities();
    void anEntityListsAWireOnce_data();
    void anEntityListsAWireOnce();

    void contextMenuOfOneWire();
    void contextMenuOfTwoWires();

    void plugEndsDroppedOnEntities();
    void freeEndsUnderADraggedEntity();

    void plugNumbers_data();
    void plugNumbers();
    void plugNumbersShowWhileSelectedOrHovered();
    void diodeArrowsPointIntoPlugZero_data();
    void diodeArrowsPointIntoPlugZero();
};

void TestWireGraphics::initTestCase()
{
    // Settings are redirected before any test runs, because
    // plugNumbersShowWhileSelectedOrHovered() writes to them.
    CpnTest::isolateSettings("tst_wiregraphics");
    MessageRecorder::install();
}

void TestWireGraphics::bends_data()
{
    // visualLayout is the number of bends: 0, 1 or 2. The rows differ in whether the way is wider
    // or taller and whether it goes up or down, since the route depends on both.
    QTest::addColumn<int>("visualLayout");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QList<QPointF>>("points");
    const QPointF f(100, 100);
    QTest::newRow("straight") << 0 << QPoint(300, 150) << QList<QPointF>{f, {300, 150}};
    // Where the single bend lies depends on the direction. With 200 across and 50 down, the wire
    // goes across first and bends at (300, 100). With 200 across and 50 up, it goes up first and
    // bends at (100, 50). For ways taller than wide, the order is the other way round.
    QTest::newRow("one bend, across then down") << 1 << QPoint(300, 150) << QList<QPointF>{f, {300, 100}, {300, 150}};
    QTest::newRow("one bend, up then across") << 1 << QPoint(300, 50) << QList<QPointF>{f, {100, 50}, {300, 50}};
    QTest::newRow("one bend, down then across") << 1 << QPoint(150, 300) << QList<QPointF>{f, {100, 300}, {150, 300}};
    QTest::newRow("one bend, across then up") << 1 << QPoint(150, -100) << QList<QPointF>{f, {150, 100}, {150, -100}};
    // Two bends split the longer direction in half: 200 across puts the middle piece at x = 100 +
    // 200 / 2 = 200.
    QTest::newRow("two bends, vertical middle") << 2 << QPoint(300, 150)
                                               << QList<QPointF>{f, {200, 100}, {200, 150}, {300, 150}};
    // Here 200 down is the longer way, so the middle piece is horizontal at y = 200.
    QTest::newRow("two bends, horizontal middle") << 2 << QPoint(150, 300)
                                                 << QList<QPointF>{f, {100, 200}, {150, 200}, {150, 300}};
}

void TestWireGraphics::bends()
{
    QFETCH(int, visualLayout);
    QFETCH(QPoint, to);
    QFETCH(QList<QPointF>, points);
    EditorFixture editor;
    WireGraphics *wire = editor.looseWire(10, QPoint(100, 100), to, visualLayout);
    QVERIFY(wire);
    QCOMPARE(wire->points(), points);
    QCOMPARE(wire->scene(), editor.area.scene());
    // A negative z puts the wire behind items that keep the default z of 0.
    QCOMPARE(wire->zValue(), qreal(-1));
    // Both ends free: both plug ends show, at the ends.
    QVERIFY(wire->fromPlug()->isVisible() && wire->toPlug()->isVisible());
    QCOMPARE(wire->toPlug()->pos(), QPointF(to));
    QCOMPARE(wire->fromPlug()->rect(), QRectF(-10, -10, 20, 20));
    // The hit shape runs along the wire.
    QVERIFY(wire->shape().contains(points.at(1)));
    QVERIFY(!wire->shape().contains(QPointF(400, 400)));
}

void TestWireGraphics::aWireNeedsTwoPoints()
{
    EditorFixture editor;
    VsrClient::WireEntity *entity = editor.topology.addWire(10, -1, 0, -1, 0, 0, QStringLiteral("#000000"),
                                                            QPoint(40, 50), QPoint(300, 300));
    // A null from point counts as missing: the call logs a message, takes the point from the
    // entity's layout, here (40, 50), and still returns a wire.
    WireGraphics *wire = WireGraphics::createWireGraphics(entity, QPointF(0, 0), QPointF(300, 300),
                                                          editor.area.scene(), &editor.area, nullptr);
    QVERIFY(wire);
    QCOMPARE(MessageRecorder::messages().last().text, QStringLiteral("Can not draw a wire without two points"));
    QCOMPARE(wire->fromPoint(), QPointF(40, 50));

    // A wire whose layout is missing is reported and not drawn.
    auto *bare = new VsrClient::WireEntity(&editor.topology);
    // The entry is new and carries no layout, so there is nothing to fall back on. The result is
    // null, with a critical message.
    bare->setEntry(new Vsr::WireEntry);
    QVERIFY(!WireGraphics::createWireGraphics(bare, QPointF(1, 1), QPointF(2, 2), editor.area.scene(),
                                              &editor.area, nullptr));
    QCOMPARE(MessageRecorder::messages().last().type, QtCriticalMsg);
    // A null entity gives a null result as well, so callers have to check what they get.
    QVERIFY(!WireGraphics::createWireGraphics(nullptr, QPointF(1, 1), QPointF(2, 2), editor.area.scene(),
                                              &editor.area, nullptr));
}

void TestWireGraphics::onlyChangedLayoutsLeave()
{
    EditorFixture editor;
    WireGraphics *wire = editor.looseWire(10, QPoint(100, 100), QPoint(300, 150));
    QList<Vsr::WireLayoutPtr> &sent = *sentLayouts(wire);

    // An equal copy is a different object with the same content; the item compares the content, so
    // nothing is sent.
    wire->setLayout(copyOf(wire->layout()));
    Vsr::WireLayoutPtr unsaved = copyOf(wire->layout());
    // A layout with id 0 is not sent even though its end has moved.
    unsaved->id = 0;
    unsaved->x2 = 500;
    wire->setLayout(unsaved);
    wire->storeLayout();
    QCOMPARE(sent.size(), 0);

    Vsr::WireLayoutPtr moved = copyOf(wire->layout());
    moved->x2 = 500;
    moved->visualLayout = 1;
    wire->setLayout(moved);
    QCOMPARE(sent.size(), 1);
    // The way is now 400 across and 50 down, so the one bend comes after the horizontal piece, at
    // (500, 100).
    QCOMPARE(wire->points(), (QList<QPointF>{{100, 100}, {500, 100}, {500, 150}}));
    QCOMPARE(wire->toPlug()->pos(), QPointF(500, 150));

    // A bend entry compares with the layout the platform last gave (still
    // straight here): no change for the same shape, one for another.
    wire->_changeTo0Angle();
    QCOMPARE(sent.size(), 1);
    wire->_changeTo2Angles();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last()->visualLayout, 2);
}

void TestWireGraphics::endsFollowTheEntities()
{
    EditorFixture editor;
    EntityGraphics *left = editor.entityItem(1, QStringLiteral("::Vsr::DomainEntry"), QPoint(100, 100));
    EntityGraphics *right = editor.entityItem(2, QStringLiteral("::Vsr::DomainEntry"), QPoint(600, 100));
    WireGraphics *wire = editor.wireItem(editor.topology.addWire(10, 1, 1, 2, 3));
    QList<Vsr::WireLayoutPtr> &sent = *sentLayouts(wire);
    // The wire is connected to the list before its ends are plugged in, so the count of one
    // further down also covers setFrom() and setTo().
    wire->setFrom(left, 1);
    wire->setTo(right, 3);
    QVERIFY(!wire->fromPlug()->isVisible());
    // The wire is listed on the side of each entity that faces the other one.
    QCOMPARE(left->sideOf(wire), int(EntityGraphics::Right));
    QCOMPARE(right->sideOf(wire), int(EntityGraphics::Left));
    // In the default mode, both ends at the graphics' centres.
    const QPointF leftCentre = left->mapToScene(left->graphicItem()->pos() + QPointF(32, 32));
    QCOMPARE(wire->fromPoint(), leftCentre);

    // The view stores the wires of moved entities: the new points leave once.
    wire->storeLayout();
    QCOMPARE(sent.size(), 1);
    const Vsr::WireLayoutPtr stored = sent.last();
    // A layout holds whole numbers, so the centre is rounded before it is compared.
    QCOMPARE(QPoint(stored->x1, stored->y1), leftCentre.toPoint());
    QCOMPARE(stored->id, 10);

    // Unplugged, the end shows its plug again and leaves the entity's list.
    wire->detachEntity(left);
    QVERIFY(!wire->fromItem());
    QCOMPARE(wire->fromPort(), qlonglong(-1));
    QVERIFY(wire->fromPlug()->isVisible());
    QCOMPARE(left->sideOf(wire), 0);

    // An entity item that goes detaches the wire.
    delete right;
    QVERIFY(!wire->toItem());
    QVERIFY(wire->toPlug()->isVisible());
}

void TestWireGraphics::anEntityListsAWireOnce_data()
{
    // Ends plugged in turn ("from a" plugs the from end into entity a), and
    // the entities that hold the wire afterwards.
    QTest::addColumn<QStringList>("plugs");
    QTest::addColumn<QString>("holders");
    // Both ends share one entity, which must still list the wire a single time.
    QTest::newRow("both ends on one entity") << QStringList{"from a", "to a"} << "a";
    QTest::newRow("an end plugged twice") << QStringList{"from a", "to b", "from a", "to b"} << "ab";
    QTest::newRow("an end moved to the other end's entity") << QStringList{"from a", "to b", "from b"} << "b";
    // The from end stays in a when the to end leaves, so a has to keep the wire. Removing it
    // whenever any end leaves would fail this row.
    QTest::newRow("an end moved off a shared entity") << QStringList{"from a", "to a", "to b"} << "ab";
}

void TestWireGraphics::anEntityListsAWireOnce()
{
    QFETCH(QStringList, plugs);
    QFETCH(QString, holders);
    EditorFixture editor;
    const QHash<QChar, EntityGraphics *> items{
        {'a', editor.entityItem(1, QStringLiteral("::Vsr::DomainEntry"), QPoint(100, 100))},
        {'b', editor.entityItem(2, QStringLiteral("::Vsr::DomainEntry"), QPoint(600, 100))}};
    WireGraphics *wire = editor.wireItem(editor.topology.addWire(10, 1, 1, 2, 1));
    // Each step uses a new port, so "an end plugged twice" runs through ports 1 to 4 and reaches
    // the entities as real changes, not as repeated calls with the same values.
    int port = 0;
    for (const QString &plug : plugs) {
        EntityGraphics *item = items.value(plug.back());
        if (plug.startsWith(QLatin1String("from")))
            wire->setFrom(item, ++port);
        else
            wire->setTo(item, ++port);
    }
    // Each holder is one letter, so looking for the entity's key in the string tells whether
    // exactly one entry or none is expected.
    for (auto it = items.cbegin(); it != items.cend(); ++it)
        QCOMPARE(it.value()->wires().count(wire), holders.contains(it.key()) ? 1 : 0);

    // The wire goes: no entity keeps it, and moving them touches nothing.
    delete wire;
    for (EntityGraphics *item : items) {
        QVERIFY(item->wires().isEmpty());
        // Moving an entity updates the wires it lists, so a pointer left behind would be followed
        // here.
        item->moveBy(40, 40);
    }
}

void TestWireGraphics::contextMenuOfOneWire()
{
    EditorFixture editor;
    EntityGraphics *from = editor.entityItem(1, QStringLiteral("::Vsr::DomainEntry"), QPoint(100, 100), 4,
                                             QStringLiteral("web"));
    EntityGraphics *to = editor.entityItem(2, QStringLiteral("::Vsr::SwitchEntry"), QPoint(600, 100), 4,
                                           QStringLiteral("sw"));
    WireGraphics *wire = editor.wireItem(editor.topology.addWire(10, 1, 1, 2, 3, 1));
    wire->setFrom(from, 1);
    wire->setTo(to, 3);

    // The argument tells the wire that it is the whole selection; with false, as in
    // contextMenuOfTwoWires(), the two unplug entries are left out.
    const QList<EntityActionHandler *> offers = wire->contextMenuActions(true);
    QCOMPARE(offers.size(), 6);
    // mergeActions() takes one list per selected item, so a single wire is passed as a list
    // holding one list.
    const QList<EntityActionDispatcher *> menu = EntityActionDispatcher::mergeActions({offers});
    QStringList texts;
    QList<bool> enabled;
    QList<QAction *> actions;
    for (EntityActionDispatcher *entry : menu) {
        QAction *action = entry->createAction(true);
        actions.append(action);
        texts.append(action->text());
        enabled.append(action->isEnabled());
        QCOMPARE(action->toolTip(), action->text());
    }
    // The to end comes first: sw is plugged into end 1, web into end 0. The names come from the
    // entities.
    QCOMPARE(texts, (QStringList{QStringLiteral("Unplug from sw"), QStringLiteral("Unplug from web"),
                                  QStringLiteral("Change to 0 angle"), QStringLiteral("Change to 1 angle"),
                                  QStringLiteral("Change to 2 angles"), QStringLiteral("Add to catalog")}));
    // The wire was added with one bend, so the entry for the shape it already has is disabled.
    QCOMPARE(enabled, (QList<bool>{true, true, true, false, true, true}));
    QCOMPARE(menu.first()->key(), QStringLiteral("Cpn::WireGraphics/310"));
    QVERIFY(!actions.at(2)->icon().isNull());

    QSignalSpy unplug(wire, &WireGraphics::unplugWireRequested);
    QSignalSpy addToCatalog(wire, &WireGraphics::addToCatalogRequested);
    actions.at(0)->trigger();
    actions.at(1)->trigger();
    actions.at(5)->trigger();
    QCOMPARE(unplug.size(), 2);
    // The request carries the wire's id and the number of the end. The first entry unplugs from
    // sw, which is end 1.
    QCOMPARE(unplug.at(0), (QVariantList{qlonglong(10), 1}));
    QCOMPARE(unplug.at(1), (QVariantList{qlonglong(10), 0}));
    QCOMPARE(addToCatalog.size(), 1);
    QCOMPARE(addToCatalog.first().first().toLongLong(), qlonglong(10));
    // The actions have no other owner here, so the test deletes them.
    qDeleteAll(actions);
}

void TestWireGraphics::contextMenuOfTwoWires()
{
    EditorFixture editor;
    EntityGraphics *from = editor.entityItem(1, QStringLiteral("::Vsr::DomainEntry"), QPoint(100, 100));
    EntityGraphics *to = editor.entityItem(2, QStringLiteral("::Vsr::DomainEntry"), QPoint(600, 100));
    WireGraphics *straight = editor.wireItem(editor.topology.addWire(10, 1, 1, 2, 1, 0));
    WireGraphics *bent = editor.wireItem(editor.topology.addWire(11, 1, 2, 2, 2, 1));
    for (WireGraphics *wire : {straight, bent}) {
        wire->setFrom(from, wire == straight ? 1 : 2);
        wire->setTo(to, wire == straight ? 1 : 2);
    }
    // Each wire offers its own handlers, and the merge joins those that match into one entry per
    // action.
    const QList<EntityActionDispatcher *> menu =
        EntityActionDispatcher::mergeActions({straight->contextMenuActions(false), bent->contextMenuActions(false)});
    QStringList texts;
    QList<QAction *> actions;
    for (EntityActionDispatcher *entry : menu) {
        QAction *action = entry->createAction(true);
        // The wires have different shapes, 0 and 1 bends, so each shape is a change for at least
        // one of them and no entry is disabled.
        QVERIFY(action->isEnabled());
        actions.append(action);
        texts.append(action->text());
    }
    QCOMPARE(texts, (QStringList{QStringLiteral("Change to 0 angle"), QStringLiteral("Change to 1 angle"),
                                  QStringLiteral("Change to 2 angles"), QStringLiteral("Add to catalog")}));

    QList<Vsr::WireLayoutPtr> &straightSent = *sentLayouts(straight);
    QList<Vsr::WireLayoutPtr> &bentSent = *sentLayouts(bent);
    // One trigger reaches both wires. The straight one already has no bends and sends nothing; the
    // bent one sends its new shape.
    actions.first()->trigger();
    QCOMPARE(straightSent.size(), 0);
    QCOMPARE(bentSent.size(), 1);
    QCOMPARE(bentSent.first()->visualLayout, 0);
    qDeleteAll(actions);

    // With another kind of item in the selection, nothing is offered.
    QVERIFY(EntityActionDispatcher::mergeActions({straight->contextMenuActions(false), from->contextMenuActions(false)})
                .isEmpty());
}

void TestWireGraphics::plugEndsDroppedOnEntities()
{
    // Items built by the view area from the loaded content.
    EditorFixture editor;
    editor.topology.addEntity(1, QStringLiteral("::Vsr::DomainEntry"), QStringLiteral("a"), QPoint(100, 100));
    // The last argument is the number of plugs; with 0 this entity can't take a wire.
    editor.topology.addEntity(2, QStringLiteral("::Vsr::DomainEntry"), QStringLiteral("full"), QPoint(500, 100), 0);
    editor.topology.addEntity(3, QStringLiteral("::Vsr::DomainEntry"), QStringLiteral("c"), QPoint(100, 400));
    // The from end is plugged into entity 1 and the to end lies loose at (300, 300).
    editor.topology.addWire(10, 1, 1, -1, 0, 0, QStringLiteral("#000000"), QPoint(), QPoint(300, 300));
    // The view area builds its items from the finished content, so wireItems() and entityItems()
    // are read after this call.
    editor.topology.finishContent();
    WireGraphics *wire = editor.area.wireItems().value(10);
    QVERIFY(wire);
    const QHash<qlonglong, EntityGraphics *> items = editor.area.entityItems();
    QCOMPARE(wire->fromItem(), items.value(1));
    // The area's answer is a dialog; here only the request is looked at.
    QObject::disconnect(wire, &WireGraphics::plugWireToEntityRequested, &editor.area, nullptr);
    QSignalSpy requested(wire, &WireGraphics::plugWireToEntityRequested);
    QList<Vsr::WireLayoutPtr> &sent = *sentLayouts(wire);
    const auto inside = [&](qlonglong id) { return items.value(id)->sceneBoundingRect().center().toPoint(); };

    // While dragged, the entity under the end shows whether it has a free plug.
    wire->_toPlugGraphicRequestedSlot(inside(3), false);
    QCOMPARE(items.value(3)->dropState(), 1);
    QCOMPARE(items.value(2)->dropState(), 0);
    // A step of the drag already sends a layout with the new end, before the button is released.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(QPoint(sent.last()->x2, sent.last()->y2), inside(3));
    // Moving on to another entity has to clear the mark on the one left behind.
    wire->_toPlugGraphicRequestedSlot(inside(2), false);
    QCOMPARE(items.value(3)->dropState(), 0);
    QCOMPARE(items.value(2)->dropState(), 3);

    // Released on an entity without a free plug, on the wire's own entity or
    // on empty space: the end stays there, nothing is asked.
    for (const QPoint &point : {inside(2), inside(1), QPoint(800, 800)}) {
        wire->_toPlugGraphicRequestedSlot(point, true);
        QCOMPARE(wire->toPoint(), QPointF(point));
    }
    QCOMPARE(items.value(2)->dropState(), 0);
    QVERIFY(requested.isEmpty());

    wire->_toPlugGraphicRequestedSlot(inside(3), true);
    QCOMPARE(requested.size(), 1);
    // The request names the wire, the end (1 for to) and the entity under the point.
    QCOMPARE(requested.first(), (QVariantList{qlonglong(10), 1, qlonglong(3)}));
    QCOMPARE(items.value(3)->dropState(), 0);

    // Outside the selection mode the ends do not move.
    editor.area.setInsertMode(1);
    // Insert mode 1 is switched on, so neither a layout nor a move may follow. The count from
    // before is kept because the steps above have already sent some.
    const int before = sent.size();
    wire->_toPlugGraphicRequestedSlot(QPoint(700, 700), true);
    QCOMPARE(sent.size(), before);
    editor.area.setInsertMode(0);

    // The plug end reports the point under the left button, kept inside the
    // scene by its own rectangle (20 wide and a pen, centred on the point):
    // its offset on the left and top, its size on the right and bottom.
    editor.area.scene()->setSceneRect(0, 0, 1000, 1000);
    QSignalSpy moving(wire->toPlug(), &WirePlugGraphic::movingRequested);
    QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
    move.setScenePos(QPointF(-50, 300));
    // A move event tells which buttons are held, a release event which button caused it; hence
    // setButtons() here and setButton() below.
    move.setButtons(Qt::LeftButton);
    editor.area.scene()->sendEvent(wire->toPlug(), &move);
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setScenePos(QPointF(600, 2000));
    release.setButton(Qt::LeftButton);
    editor.area.scene()->sendEvent(wire->toPlug(), &release);
    QCOMPARE(moving.size(), 2);
    // With a pen of 1 the rectangle is 21 wide and starts 10.5 left of the point. So x = -50
    // becomes 10.5, reported as 11, and y = 2000 becomes 1000 - 21 = 979. The coordinates already
    // inside, 300 and 600, stay as they are.
    QCOMPARE(moving.at(0).at(0).toPoint(), QPoint(11, 300));
    QCOMPARE(moving.at(0).at(1).toBool(), false);
    QCOMPARE(moving.at(1).at(0).toPoint(), QPoint(600, 979));
    QCOMPARE(moving.at(1).at(1).toBool(), true);
}

void TestWireGraphics::freeEndsUnderADraggedEntity()
{
    EditorFixture editor;
    editor.topology.addEntity(1, QStringLiteral("::Vsr::DomainEntry"), QStringLiteral("a"), QPoint(100, 100));
    // This entity has a single plug, and wire 13 below takes it.
    editor.topology.addEntity(2, QStringLiteral("::Vsr::DomainEntry"), QStringLiteral("full"), QPoint(600, 100), 1);
    // A wire with end 0 loose inside entity 1, one with end 1 loose inside it
    // while end 0 is plugged into it, and one far away.
    editor.topology.addWire(10, -1, 0, -1, 0, 0, QStringLiteral("#000000"), QPoint(130, 130), QPoint(400, 400));
    editor.topology.addWire(11, 1, 1, -1, 0, 0, QStringLiteral("#000000"), QPoint(), QPoint(120, 120));
    editor.topology.addWire(12, -1, 0, -1, 0, 0, QStringLiteral("#000000"), QPoint(800, 800), QPoint(900, 900));
    editor.topology.addWire(13, 2, 1, -1, 0, 0, QStringLiteral("#000000"), QPoint(), QPoint(640, 140));
    editor.topology.finishContent();
    const QHash<qlonglong, WireGraphics *> wires = editor.area.wireItems();
    EntityGraphics *entity = editor.area.entityItems().value(1);
    QVERIFY(entity->sceneBoundingRect().contains(QPointF(130, 130)));
    QVERIFY(entity->sceneBoundingRect().contains(QPointF(120, 120)));

    // False means that the entity is still being dragged: ends that could be plugged in grow, but
    // nothing is plugged yet.
    entity->highlightFreeWireEnds(false);
    QVERIFY(wires.value(10)->isFromPlugHighlighted());
    QVERIFY(!wires.value(10)->isToPlugHighlighted());
    // A highlighted plug end doubles from 20 to 40 and stays centred on its point.
    QCOMPARE(wires.value(10)->fromPlug()->rect(), QRectF(-20, -20, 40, 40));
    // The loose end of wire 11 does lie inside the entity, but its other end is already plugged
    // there, so it isn't offered.
    QVERIFY(!wires.value(11)->isToPlugHighlighted());
    QVERIFY(!wires.value(12)->isFromPlugHighlighted() && !wires.value(12)->isToPlugHighlighted());

    // Released: every end shrinks back.
    entity->highlightFreeWireEnds(true);
    QVERIFY(!wires.value(10)->isFromPlugHighlighted());
    QCOMPARE(wires.value(10)->fromPlug()->rect(), QRectF(-10, -10, 20, 20));

    // An entity whose plugs are all used offers nothing.
    EntityGraphics *full = editor.area.entityItems().value(2);
    // The end lies 30 right of and below the entity's position, the same offset as the end that
    // was highlighted in entity 1. What keeps it small is the missing free plug.
    editor.topology.addWire(14, -1, 0, -1, 0, 0, QStringLiteral("#000000"), QPoint(630, 130), QPoint(900, 100));
    full->highlightFreeWireEnds(false);
    for (WireGraphics *wire : editor.area.wireItems())
        QVERIFY(!wire->isFromPlugHighlighted() && !wire->isToPlugHighlighted());
}

void TestWireGraphics::plugNumbers_data()
{
    QTest::addColumn<QString>("wireColour");
    QTest::addColumn<QColor>("textColour");
    QTest::newRow("black wire") << "#000000" << QColor(Qt::white);
    QTest::newRow("dark blue wire") << "#0000ff" << QColor(Qt::white);
    QTest::newRow("yellow wire (brightness 240)") << "yellow" << QColor(Qt::black);
    QTest::newRow("white wire") << "#ffffff" << QColor(Qt::black);
    // These two greys pin the limit: with equal channels the brightness is the channel's value, so
    // the text turns from white to black between 129 and 130.
    QTest::newRow("grey 129") << "#818181" << QColor(Qt::white);
    QTest::newRow("grey 130") << "#828282" << QColor(Qt::black);
}

void TestWireGraphics::plugNumbers()
{
    QFETCH(QString, wireColour);
    QFETCH(QColor, textColour);
    QCOMPARE(WireGraphics::plugNumberTextColour(QColor(wireColour)), textColour);

    // A switch's mirror port reads "[M]"; other ports and kinds their number.
    EditorFixture editor;
    // The entry is built by hand because the mirror port has to be set before the item is made.
    Vsr::SwitchEntryPtr entry = new Vsr::SwitchEntry;
    entry->name = QStringLiteral("sw");
    entry->mirrorPort = 3;
    auto *switchEntity = editor.topology.addEntity(1, entry, QPoint(100, 100), 4);
    EntityGraphics *switchItem = EntityGraphics::createEntityGraphics(switchEntity, editor.area.scene(),
                                                                      &editor.area, nullptr);
    EntityGraphics *domain = editor.entityItem(2);
    QCOMPARE(WireGraphics::plugNumberText(switchItem, 3), QStringLiteral("[M]"));
    QCOMPARE(WireGraphics::plugNumberText(switchItem, 2), QStringLiteral("2"));
    // Port 3 is the same number as the switch's mirror port, which shows that the "[M]" depends on
    // the kind of entity too.
    QCOMPARE(WireGraphics::plugNumberText(domain, 3), QStringLiteral("3"));
}

void TestWireGraphics::plugNumbersShowWhileSelectedOrHovered()
{
    EditorFixture editor;
    EntityGraphics *from = editor.entityItem(1, QStringLiteral("::Vsr::DomainEntry"), QPoint(100, 100));
    EntityGraphics *to = editor.entityItem(2, QStringLiteral("::Vsr::DomainEntry"), QPoint(600, 100));
    from->setInfosVisible(false);
    to->setInfosVisible(false);
    WireGraphics *wire = editor.wireItem(editor.topology.addWire(10, 1, 1, 2, 3, 0, QStringLiteral("#ff0000")));
    wire->setFrom(from, 1);
    wire->setTo(to, 3);
    // Above the entities, so that the labels can be seen over them.
    wire->setZValue(10);
    const QRectF around(100, 50, 600, 150);
    // Counts the pixels that are exactly the wire's red; blended edge pixels don't match. The
    // labels add pixels of that colour, so a higher count than the plain one shows that they are
    // visible.
    const auto redPixels = [&] {
        const QImage image = renderScene(editor.area.scene(), around);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == QColor(Qt::red);
        return count;
    };
    const int plain = redPixels();
    wire->setSelected(true);
    const int selected = redPixels();
    QVERIFY2(selected > plain, qPrintable(QStringLiteral("%1 %2").arg(plain).arg(selected)));
    // Deselected first, so that any further red comes from hovering.
    wire->setSelected(false);

    // Hovering shows them only when the setting asks for it, and they stay
    // a moment after the mouse left.
    QGraphicsSceneHoverEvent enter(QEvent::GraphicsSceneHoverEnter);
    QGraphicsSceneHoverEvent leave(QEvent::GraphicsSceneHoverLeave);
    editor.area.scene()->sendEvent(wire, &enter);
    // The setting is absent at this point, and without it the hover event has no effect.
    QVERIFY(!wire->isHovered());
    // The item reads the setting when the mouse enters, so a second enter event is enough and no
    // new wire is needed.
    QSettings().setValue(QStringLiteral("Wires/wirePortNumbersOnHover"), true);
    editor.area.scene()->sendEvent(wire, &enter);
    QVERIFY(wire->isHovered());
    QVERIFY(redPixels() > plain);
    editor.area.scene()->sendEvent(wire, &leave);
    QVERIFY(wire->isHovered());
    // Entering again before the delay has run out keeps the numbers visible; the last leave starts
    // the wait anew.
    editor.area.scene()->sendEvent(wire, &enter);
    QVERIFY(wire->isHovered());
    editor.area.scene()->sendEvent(wire, &leave);
    // Hiding depends on a timer, so the check runs the event loop until the state changes, for up
    // to 5 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!wire->isHovered(), 5000);
    QSettings().remove(QStringLiteral("Wires/wirePortNumbersOnHover"));
}

void TestWireGraphics::diodeArrowsPointIntoPlugZero_data()
{
    QTest::addColumn<int>("diodePlug");
    QTest::addColumn<bool>("pointsToTheDiode");
    QTest::newRow("plug 0: towards the diode") << 0 << true;
    QTest::newRow("plug 1: away from it") << 1 << false;
}

void TestWireGraphics::diodeArrowsPointIntoPlugZero()
{
    // The port on the diode's side is the value under test, while the domain's port stays 1. The
    // diode is at x = 100 and the domain at x = 600, so pointing left means pointing towards the
    // diode.
    QFETCH(int, diodePlug);
    QFETCH(bool, pointsToTheDiode);
    EditorFixture editor;
    EntityGraphics *diode = editor.entityItem(1, QStringLiteral("::Vsr::DiodeEntry"), QPoint(100, 100));
    EntityGraphics *domain = editor.entityItem(2, QStringLiteral("::Vsr::DomainEntry"), QPoint(600, 100));
    WireGraphics *wire = editor.wireItem(editor.topology.addWire(10, 1, diodePlug, 2, 1));
    wire->setFrom(diode, diodePlug);
    wire->setTo(domain, 1);
    const QList<QPointF> points = wire->points();
    QCOMPARE(points.size(), 2);
    // Both ends are at the same height, so the arrow lies flat and its tip points straight left or
    // right.
    QCOMPARE(points.first().y(), points.last().y());
    const QPointF middle = (points.first() + points.last()) / 2;

    // The triangle's tip is 20 along the wire from its base across it; a
    // point beside the line 10 towards the tip is inside it, the same point
    // on the other side of the base is not.
    const QImage image = renderScene(editor.area.scene(), QRectF(middle - QPointF(50, 50), QSizeF(100, 100)));
    const bool leftFilled = qAlpha(image.pixel(50 - 10, 50 + 6)) > 0;
    const bool rightFilled = qAlpha(image.pixel(50 + 10, 50 + 6)) > 0;
    // Exactly one side may be filled; a missing arrow or a symmetrical mark fails here, before the
    // direction is compared.
    QVERIFY(leftFilled != rightFilled);
    // The diode is on the left.
    QCOMPARE(leftFilled, pointsToTheDiode);
}

QTEST_MAIN(TestWireGraphics)
#include "tst_wiregraphics.moc"
