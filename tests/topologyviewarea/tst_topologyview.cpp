// The topology view and its scene: where dropped catalog entries go, which
// drags are taken, the wire line drawn in the wire modes, and moving and
// selecting entity items with the mouse.
#include <CatalogDragRecord.h>
#include <EntityGraphics.h>
#include <MessageRecorder.h>
#include <ModalAnswer.h>
#include <OfflineTopology.h>
#include <TopologyScene.h>
#include <TopologyView.h>
#include <TopologyViewArea.h>
#include <WireGraphics.h>

#include <libvsrclient/Job.h>

#include <QGraphicsBlurEffect>
#include <QGraphicsLineItem>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Cpn::CatalogDragRecord;
using Cpn::TopologyScene;
using Cpn::TopologyView;
using Cpn::TopologyViewArea;
using CpnTest::OfflineTopology;

namespace
{

using Positions = QList<QPoint>;

// Builds the bytes a catalog drag carries, one record for each pair of id and flag. The flag says
// whether the entry may be dropped. Kind 3 passes as a droppable entry in these tests, while kind
// 2 stands for a folder that a drop skips.
QByteArray payload(const QList<QPair<qlonglong, bool>>& entries, qint32 kind = 3)
{
    QList<CatalogDragRecord> records;
    for (const auto& entry : entries) {
        CatalogDragRecord record;
        record.kind = kind;
        record.id = entry.first;
        record.flag = entry.second;
        records << record;
    }
    return CatalogDragRecord::encode(records);
}

// Takes variants so that a test can also store something that is no number. The values stay in the
// settings after the test, so a test that depends on them must set both itself.
void setDropSettings(const QVariant& angle, const QVariant& radius)
{
    QSettings settings;
    settings.setValue(QStringLiteral("Topology/AngleForDroppingEntities"), angle);
    settings.setValue(QStringLiteral("Topology/RadiusForDroppingEntities"), radius);
}

// An editor over a topology built in memory, shown.
struct Editor
{
    // Declared before the area and therefore destroyed after it: the area is built on this
    // topology and must not outlive it.
    std::unique_ptr<OfflineTopology> topology{new OfflineTopology};
    // Null until show() has run. The accessors below dereference it, so they may be called only
    // afterwards.
    std::unique_ptr<TopologyViewArea> area;

    TopologyView* view() const { return area->view(); }
    TopologyScene* scene() const { return area->scene(); }
    Cpn::EntityGraphics* item(qlonglong id) const { return area->entityItems().value(id); }
    void show()
    {
        // The area is created first and the content is declared complete afterwards, so the area
        // is there when loading ends. Tests add their entities before calling show().
        area.reset(new TopologyViewArea(topology.get(), nullptr));
        topology->finishContent();
        area->resize(800, 600);
        area->show();
        QVERIFY(QTest::qWaitForWindowExposed(area.get()));
        // A fixed centre makes scene points map to the same part of the viewport in each test. The
        // points used at normal zoom, such as (700, 500), are then in view.
        view()->setCenter(QPointF(400, 300));
    }
    // Rounds to whole viewport pixels, so mapping the result back may not give exactly the same
    // scene point.
    QPoint at(const QPointF& scenePoint) const { return view()->mapFromScene(scenePoint); }
    // Computed anew at each call: after an item has moved, this follows it. Keep the value in a
    // variable if the old place is needed.
    QPoint centreOf(qlonglong id) const { return at(item(id)->sceneBoundingRect().center()); }
};

void press(QWidget* viewport, Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mousePress(viewport, button, modifiers, at);
}

// A drop as the drag manager delivers it: to the widget that took the drag.
void sendDrop(QWidget* viewport, QPoint at, QMimeData* data)
{
    // The events only point to the mime data, which remains with the caller and must live until
    // both are delivered.
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
}

// QTest's mouseMove sends no button state: the view needs it.
void drag(QWidget* viewport, QPoint to, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A move has no button of its own, hence NoButton, while `buttons` tells which ones are held.
    // sendEvent() delivers at once, so the effect can be checked right after the call.
    QMouseEvent event(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, buttons, modifiers);
    QApplication::sendEvent(viewport, &event);
}

} // namespace

class TestTopologyView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dropRings_data();
    void dropRings();
    void acceptedDrags_data();
    void acceptedDrags();
    void dropRequestsEntities();
    void wireLine_data();
    void wireLine();
    void wireLineToItself();
    void escapeDropsTheLine();
    void dragMovesTheSelectionSnapped();
    void ctrlSelection();
    void rightClickAndPlugging();
    void cloneMarks_data();
    void cloneMarks();

private:
    // A member and not a local of initTestCase(), because the directory is deleted with this
    // object and must last through all test functions.
    QTemporaryDir m_settings;
};

void TestTopologyView::initTestCase()
{
    // Lets wireLineToItself() read back what was logged.
    MessageRecorder::install();
    // Must run before any test function stores drop settings, so that they go to the temporary
    // directory.
    CpnTest::useTemporarySettings(m_settings);
}

// Expected places for entries dropped together, with radius 100. The first entry takes the drop
// point, and the others go around it in rings. Fractions are cut off: at 50 degrees the offset is
// (64.3, 76.6), which gives (1064, 1076) around (1000, 1000).
void TestTopologyView::dropRings_data()
{
    QTest::addColumn<QVariant>("angle");
    QTest::addColumn<QPoint>("drop");
    QTest::addColumn<Positions>("expected");

    // A step of 50 degrees fits seven times into a ring (0 to 300), so entries two to eight fill
    // the first one. The second ring has radius 200 and a step of 25 degrees, and the count runs
    // on: the ninth entry lies at 7 * 25 = 175 degrees, (800, 1017), the tenth at 200 degrees,
    // (812, 931).
    QTest::newRow("ten entries, 50 degrees")
        << QVariant(50.0) << QPoint(1000, 1000)
        << Positions{{1000, 1000}, {1100, 1000}, {1064, 1076}, {982, 1098}, {913, 1050},
                     {906, 965},   {965, 906},   {1050, 913},  {800, 1017}, {812, 931}};
    // The ring points would lie at y 3900, 3976 and 3998. They are held at 3744, which is 256
    // short of the scene height of 4000, while x is unchanged. The drop point itself is not moved.
    QTest::newRow("kept inside the scene") << QVariant(50.0) << QPoint(100, 3900)
                                           << Positions{{100, 3900}, {200, 3744}, {164, 3744}, {82, 3744}};
    // Outside (0, 360] the angle cannot divide the ring: 60 degrees.
    const Positions sixty{{2000, 2000}, {2100, 2000}, {2050, 2086}, {1950, 2086}};
    // With steps of 60 degrees the offsets are (100, 0), (50, 86) and (-50, 86), so falling back
    // to another angle would show at the third entry.
    QTest::newRow("angle 0") << QVariant(0) << QPoint(2000, 2000) << sixty;
    QTest::newRow("angle -5") << QVariant(-5) << QPoint(2000, 2000) << sixty;
    QTest::newRow("angle 400") << QVariant(400) << QPoint(2000, 2000) << sixty;
    // The text cannot be converted to a number and must end in the same fallback as the angles out
    // of range.
    QTest::newRow("angle not a number") << QVariant(QStringLiteral("wide")) << QPoint(2000, 2000) << sixty;
}

// Needs no topology or area: placeDroppedEntries() works on a bare view that has a scene
// rectangle.
void TestTopologyView::dropRings()
{
    QFETCH(QVariant, angle);
    QFETCH(QPoint, drop);
    QFETCH(Positions, expected);
    // Stored before the view is created, so the values are in place whenever the view reads them.
    setDropSettings(angle, 100);
    TopologyView view;
    view.setSceneRect(0, 0, 4000, 4000, false);
    // The ids start at 100 so that they cannot be mistaken for list indexes.
    QList<qlonglong> ids;
    for (int i = 0; i < expected.size(); ++i)
        ids << 100 + i;
    // The hash has no useful order. The loop below collects the places in the order of the ids,
    // and an id without a place would give (0, 0) and fail the comparison.
    const QHash<qlonglong, QPoint> positions = view.placeDroppedEntries(ids, drop);
    Positions placed;
    for (const qlonglong id : ids)
        placed << positions.value(id);
    QCOMPARE(placed, expected);
}

// A drag is taken only if its type, the flag in its payload and its position all permit it. Each
// refused row breaks one of these conditions and keeps the other two.
void TestTopologyView::acceptedDrags_data()
{
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<bool>("droppable");
    QTest::addColumn<QPointF>("where");
    QTest::addColumn<bool>("accepted");

    const QPointF inside(300, 300);
    QTest::newRow("one entry") << QStringList{Cpn::MIME_CATALOG_ENTRY} << true << inside << true;
    QTest::newRow("a mixed selection") << QStringList{Cpn::MIME_CATALOG_MIXED_SELECTION} << true << inside << true;
    // The payload says droppable here, so the refusal can only come from the type.
    QTest::newRow("a folder") << QStringList{Cpn::MIME_CATALOG_CATEGORY} << true << inside << false;
    QTest::newRow("an entry that may not be dropped") << QStringList{Cpn::MIME_CATALOG_ENTRY} << false << inside
                                                      << false;
    QTest::newRow("outside the scene") << QStringList{Cpn::MIME_CATALOG_ENTRY} << true << QPointF(1200, 300)
                                       << false;
}

// Sends an enter and a move event to the viewport and reads the verdict from the move, which is
// judged for the position it carries.
void TestTopologyView::acceptedDrags()
{
    QFETCH(QStringList, types);
    QFETCH(bool, droppable);
    QFETCH(QPointF, where);
    QFETCH(bool, accepted);

    Editor editor;
    editor.show();
    // Zooming out brings ground beyond the edge of the scene into view, which the row outside the
    // scene needs.
    editor.view()->setZoomValue(50);
    QMimeData data;
    for (const QString& type : types)
        data.setData(type, payload({{7, droppable}}));
    const QPoint position = editor.at(where);
    QDragEnterEvent enter(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.view()->viewport(), &enter);
    QDragMoveEvent move(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.view()->viewport(), &move);
    QCOMPARE(move.isAccepted(), accepted);
}

// Follows a drop from the payload to the signals: one request for each usable entry, carrying its
// id and its place in the ring layout.
void TestTopologyView::dropRequestsEntities()
{
    // With this radius the second entry belongs 256 to the right of the first.
    setDropSettings(60.0, 256);
    Editor editor;
    // Large enough for both places, about (600, 500) and (856, 500), so that neither is shifted to
    // keep it inside the scene.
    editor.topology->setSceneSize(2000, 2000);
    editor.show();
    QSignalSpy requests(editor.view(), &TopologyView::requestEntityCreation);

    // The entry payload is read when both it and a mixed one are offered;
    // folders in the payload are skipped.
    QMimeData data;
    // Id 1 occurs only in this payload. It would turn up among the requests if the mixed selection
    // were read.
    data.setData(Cpn::MIME_CATALOG_MIXED_SELECTION, payload({{1, true}}));
    // Entry ids are 64-bit all the way to the request.
    const qlonglong wideId = 8589934601LL;
    // Encoded lists can be joined, and these bytes read as three records. Record 7 has kind 2 and
    // is skipped without using up a place: entry 8 still gets the drop point itself.
    QByteArray entries = payload({{7, true}}, 2) + payload({{8, true}, {wideId, true}});
    data.setData(Cpn::MIME_CATALOG_ENTRY, entries);
    const QPointF dropPoint(600, 500);
    sendDrop(editor.view()->viewport(), editor.at(dropPoint), &data);

    QCOMPARE(requests.count(), 2);
    QCOMPARE(requests.at(0).at(0).toLongLong(), 8LL);
    // The event carries whole pixels only, so the expected place is the pixel mapped back and not
    // the original scene point.
    QCOMPARE(requests.at(0).at(1).toPoint(), editor.view()->mapToScene(editor.at(dropPoint)).toPoint());
    QCOMPARE(requests.at(1).at(0).toLongLong(), wideId);
    QCOMPARE(requests.at(1).at(1).toPoint(), requests.at(0).at(1).toPoint() + QPoint(256, 0));

    // Without drops enabled nothing is asked.
    editor.view()->setDropsEnabled(false);
    // The same data at the same point as before, so only the switch can make the difference. The
    // count stays at the two earlier requests.
    sendDrop(editor.view()->viewport(), editor.at(dropPoint), &data);
    QCOMPARE(requests.count(), 2);
}

void TestTopologyView::wireLine_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<bool>("blurred");
    QTest::addColumn<bool>("requested");

    // Entity 1 lies around (100, 100), entity 2 around (400, 100).
    QTest::newRow("49 long between empty points") << QPointF(100, 400) << QPointF(149, 400) << true << false;
    // The limit is inclusive: at 49 the line is blurred and asks for nothing, at 50 it is sharp
    // and becomes a request.
    QTest::newRow("50 long between empty points") << QPointF(100, 400) << QPointF(150, 400) << false << true;
    // The blur depends on the length alone. This line is long enough and stays sharp, yet it is
    // not requested because of where it ends.
    QTest::newRow("ending outside the scene") << QPointF(100, 400) << QPointF(1100, 400) << false << false;
}

// Drives the scene directly in the order start, update, end, without mouse events. The scene
// points are thus not rounded to pixels and reach the request unchanged.
void TestTopologyView::wireLine()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(bool, blurred);
    QFETCH(bool, requested);

    Editor editor;
    editor.show();
    TopologyScene* scene = editor.scene();
    QSignalSpy requests(editor.view(), &TopologyView::requestWireEntityItem);
    scene->startWireLine(from);
    scene->updateWireLine(to);
    // Has to be checked before endWireLine(), which removes the line and its effect.
    QCOMPARE(scene->wireLine()->graphicsEffect() != nullptr, blurred);
    scene->endWireLine();
    // The line disappears whether or not it led to a request.
    QVERIFY(!scene->wireLine());
    QCOMPARE(requests.count(), requested ? 1 : 0);
    if (requested) {
        QCOMPARE(requests.first().at(0).toPointF(), from);
        QCOMPARE(requests.first().at(1).toPointF(), to);
    }
}

// Draws one line from entity 1 to entity 2 and one that ends on the entity it began on. Only the
// first may lead to a request, the second is refused with a logged error.
void TestTopologyView::wireLineToItself()
{
    Editor editor;
    editor.topology->addEntity(1, QStringLiteral("::Vsr::DomainEntry"), QStringLiteral("a"), QPoint(100, 100));
    editor.topology->addEntity(2, QStringLiteral("::Vsr::DomainEntry"), QStringLiteral("b"), QPoint(140, 300));
    editor.show();
    TopologyScene* scene = editor.scene();
    QSignalSpy requests(editor.view(), &TopologyView::requestWireEntityItem);
    const QPointF a = editor.item(1)->sceneBoundingRect().center();
    const QPointF b = editor.item(2)->sceneBoundingRect().center();

    // Short, but from one entity to another: a wire (the area's plug
    // selector is left unanswered).
    CpnTest::answerModal([](QWidget* modal) {
        // Queued, so that this function has returned before the dialog closes. Calling the slot by
        // name works on a plain QWidget pointer, whatever dialog the area opened.
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
        return true;
    });
    scene->startWireLine(a);
    // On the way the line is only 20 long. The last update before the end decides, not the ones in
    // between.
    scene->updateWireLine(a + QPointF(0, 20));
    scene->updateWireLine(b);
    scene->endWireLine();
    QCOMPARE(requests.count(), 1);

    // Drops what the first line may have logged, so the last message below stems from the second
    // one.
    MessageRecorder::clear();
    scene->startWireLine(a);
    // About 14 long, with its end still on entity 1.
    scene->updateWireLine(a + QPointF(10, 10));
    scene->endWireLine();
    QCOMPARE(requests.count(), 1);
    QCOMPARE(MessageRecorder::messages().last().type, QtCriticalMsg);
    QCOMPARE(MessageRecorder::messages().last().text, QStringLiteral("Plugging one entity to itself is not possible"));
}

// Escape must discard the line for good: the mouse button is still down, and its release must not
// create a wire after all.
void TestTopologyView::escapeDropsTheLine()
{
    Editor editor;
    editor.show();
    editor.view()->setInsertMode(TopologyView::DrawWire);
    QSignalSpy requests(editor.view(), &TopologyView::requestWireEntityItem);
    QWidget* viewport = editor.view()->viewport();
    press(viewport, Qt::LeftButton, editor.at(QPointF(100, 400)));
    // 200 long and inside the scene, so without Escape the release would ask for a wire.
    drag(viewport, editor.at(QPointF(300, 400)), Qt::LeftButton);
    QVERIFY(editor.scene()->wireLine());
    // The key goes to the view, while the mouse events in this test go to its viewport.
    QTest::keyClick(editor.view(), Qt::Key_Escape);
    QVERIFY(!editor.scene()->wireLine());
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, editor.at(QPointF(300, 400)));
    QCOMPARE(requests.count(), 0);
    // Without a line, Escape means nothing to the scene.
    QTest::keyClick(editor.view(), Qt::Key_Escape);

    // In a wire mode a press outside the scene starts no line.
    editor.view()->setZoomValue(50);
    // The view was zoomed out above so that this point beyond the scene edge lies inside the
    // viewport and can be pressed.
    press(viewport, Qt::LeftButton, editor.at(QPointF(1100, 400)));
    QVERIFY(!editor.scene()->wireLine());
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, editor.at(QPointF(1100, 400)));
}

// Drags two selected items by one of them, then repeats the gesture in a wire mode, where it must
// draw a line and leave the item in place. Layouts are sent on release only.
void TestTopologyView::dragMovesTheSelectionSnapped()
{
    Editor editor;
    editor.topology->addEntity(1, QStringLiteral("::Vsr::DomainEntry"), QStringLiteral("a"), QPoint(100, 100));
    editor.topology->addEntity(2, QStringLiteral("::Vsr::DomainEntry"), QStringLiteral("b"), QPoint(300, 200));
    editor.show();
    QWidget* viewport = editor.view()->viewport();
    // Asked with true at the press and with false at the release, so the modes are blocked just
    // while items are being dragged.
    QSignalSpy modes(editor.view(), &TopologyView::disableModeGroupRequested);
    QSignalSpy layouts1(editor.item(1), &Cpn::EntityGraphics::layoutChanged);
    QSignalSpy layouts2(editor.item(2), &Cpn::EntityGraphics::layoutChanged);
    // Takes the x from the layout that the signal carries. It stays -1 if no layout is sent.
    int sentX = -1;
    QObject::connect(editor.item(1), &Cpn::EntityGraphics::layoutChanged,
                     [&sentX](Vsr::EntityLayoutPtr layout) { sentX = layout->x; });
    // Both items are selected before the press, so grabbing item 1 takes item 2 along.
    editor.item(1)->setSelected(true);
    editor.item(2)->setSelected(true);

    // Kept in a variable because centreOf() would follow the moving item and add its movement to
    // each step.
    const QPoint grab = editor.centreOf(1);
    press(viewport, Qt::LeftButton, grab);
    QCOMPARE(modes.count(), 1);
    QCOMPARE(modes.last().first().toBool(), true);
    // Ten moves of (7, 4) add up to (70, 40). None of the steps is a multiple of 10, so rounding
    // errors that add up from step to step would show.
    for (int step = 1; step <= 10; ++step)
        drag(viewport, grab + QPoint(step * 7, step * 4), Qt::LeftButton);
    // Nothing is sent while the mouse moves.
    QCOMPARE(layouts1.count() + layouts2.count(), 0);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, grab + QPoint(70, 40));
    QCOMPARE(modes.last().first().toBool(), false);

    // The pressed item lands on a multiple of 10; the other keeps its
    // distance; each sends its layout once.
    const QPointF moved = editor.item(1)->pos();
    QCOMPARE(int(moved.x()) % 10, 0);
    QCOMPARE(int(moved.y()) % 10, 0);
    // The exact target is (100 + 70, 100 + 40). Snapping may shift the item by 10 at most.
    QVERIFY(QLineF(moved, QPointF(170, 140)).length() <= 10);
    // The starting distance, (300, 200) - (100, 100). Item 2 moves by the same snapped amount as
    // item 1.
    QCOMPARE(editor.item(2)->pos() - moved, QPointF(200, 100));
    QCOMPARE(layouts1.count(), 1);
    QCOMPARE(layouts2.count(), 1);
    // The layout must hold the snapped position, not the raw one of the mouse.
    QCOMPARE(sentX, int(moved.x()));

    // In a wire mode a press on an entity grabs nothing (the area's plug
    // selector for the wire drawn is left unanswered).
    CpnTest::answerModal([](QWidget* modal) {
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
        return true;
    });
    editor.view()->setInsertMode(TopologyView::DrawWire);
    press(viewport, Qt::LeftButton, editor.centreOf(1));
    // The line is 100 long and so can become a wire. centreOf(1) still gives the pressed point,
    // since the item does not move in this mode.
    drag(viewport, editor.centreOf(1) + QPoint(100, 0), Qt::LeftButton);
    QCOMPARE(editor.item(1)->pos(), moved);
    QVERIFY(editor.scene()->wireLine());
    // This release ends the line and opens the selector, which is why the answer is arranged
    // above.
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, editor.centreOf(1) + QPoint(100, 0));
}

// Selecting with Ctrl held: a click adds an item or takes it out, but a press followed by a move
// counts as a drag and must not take the item out.
void TestTopologyView::ctrlSelection()
{
    Editor editor;
    for (int i = 1; i <= 3; ++i)
        editor.topology->addEntity(i, QStringLiteral("::Vsr::DomainEntry"), QStringLiteral("e%1").arg(i),
                                   QPoint(100 + 200 * (i - 1), 100));
    editor.show();
    QWidget* viewport = editor.view()->viewport();
    // Reads the state from the items in ascending id order, so the comparisons do not depend on
    // the order of the clicks.
    const auto selected = [&editor] {
        QList<qlonglong> ids;
        for (int i = 1; i <= 3; ++i) {
            if (editor.item(i)->isSelected())
                ids << i;
        }
        return ids;
    };

    // The entities are 200 apart in x, so each click hits exactly one of them.
    for (int i = 1; i <= 3; ++i)
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, editor.centreOf(i));
    QCOMPARE(selected(), (QList<qlonglong>{1, 2, 3}));

    // Ctrl-clicking one again without moving takes it out.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, editor.centreOf(2));
    QCOMPARE(selected(), (QList<qlonglong>{1, 3}));

    // Moving with Ctrl between press and release keeps it selected.
    press(viewport, Qt::LeftButton, editor.centreOf(3), Qt::ControlModifier);
    drag(viewport, editor.centreOf(3) + QPoint(30, 0), Qt::LeftButton, Qt::ControlModifier);
    // The centre is worked out after the move, so the release falls on the item wherever the drag
    // has left it.
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::ControlModifier, editor.centreOf(3));
    QVERIFY(editor.item(3)->isSelected());
    QVERIFY(editor.item(1)->isSelected());

    // A click on empty background without Ctrl ends the Ctrl selection.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, editor.at(QPointF(700, 500)));
    QCOMPARE(selected(), QList<qlonglong>{});
}

// Covers the right button, which selects and opens the menu, and the request to plug loose wire
// ends. That request follows a release when a single entity with a free plug is selected.
void TestTopologyView::rightClickAndPlugging()
{
    Editor editor;
    // The last argument makes the difference between the two: entity 1 ends up with a free plug,
    // entity 2 (0) without.
    editor.topology->addEntity(1, QStringLiteral("::Vsr::DomainEntry"), QStringLiteral("a"), QPoint(100, 100), 2);
    editor.topology->addEntity(2, QStringLiteral("::Vsr::DomainEntry"), QStringLiteral("b"), QPoint(300, 100), 0);
    editor.show();
    QWidget* viewport = editor.view()->viewport();
    QSignalSpy menus(editor.view(), &TopologyView::contextMenuRequested);
    QSignalSpy plugging(editor.view(), &TopologyView::wirePluggingRequested);
    // The area would open its plugging dialog: it finds no loose end here.

    // A right click on an unselected entity selects it alone and asks for
    // the menu at the cursor.
    editor.item(2)->setSelected(true);
    const QPoint on1 = editor.centreOf(1);
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, on1);
    QVERIFY(editor.item(1)->isSelected());
    QVERIFY(!editor.item(2)->isSelected());
    QCOMPARE(menus.count(), 1);
    // The menu position is in global screen coordinates, not in those of the viewport or scene.
    QCOMPARE(menus.first().first().toPointF(), QPointF(viewport->mapToGlobal(on1)));

    // A right press on empty background pans, and asks for no menu.
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, editor.at(QPointF(700, 500)));
    QCOMPARE(menus.count(), 1);

    // Every release with only an entity with a free plug selected asks for
    // plugging; one without a free plug does not.
    plugging.clear();
    // The counter was cleared just before because the right click on entity 1 may already have
    // asked for plugging.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, on1);
    QCOMPARE(plugging.count(), 1);
    QCOMPARE(plugging.first().first().toLongLong(), 1LL);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, editor.centreOf(2));
    // Shows that the click did reach entity 2, so the unchanged count is due to its lack of a free
    // plug and not to a missed click.
    QVERIFY(editor.item(2)->isSelected());
    QCOMPARE(plugging.count(), 1);
}

// A job gets a mark only if it is running and not yet complete when loaded. The first two rows
// break one condition each and leave `end` empty, as they never reach the point where it is read.
void TestTopologyView::cloneMarks_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<double>("progress");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("end");
    QTest::newRow("complete when loaded") << true << 1.0 << false << QString();
    QTest::newRow("not running when loaded") << false << 0.4 << false << QString();
    QTest::newRow("running, until it reports 1.0") << true << 0.4 << true << QStringLiteral("progress");
    QTest::newRow("running, until it finishes") << true << 0.4 << true << QStringLiteral("finished");
}

// Follows a clone job from loading to its end: the mark consists of an icon and a label, and the
// job object has to be deleted once it is no longer needed.
void TestTopologyView::cloneMarks()
{
    QFETCH(bool, running);
    QFETCH(double, progress);
    QFETCH(bool, shown);
    QFETCH(QString, end);
    Editor editor;
    editor.show();
    TopologyScene* scene = editor.scene();
    // A job as the job manager hands it over once loaded (no platform: its
    // id is 0).
    const auto loadedJob = [running, progress] {
        // Nothing in this test deletes the job. The QPointer returned below turns null when the
        // object is destroyed, which lets the test observe that the scene side disposes of it.
        auto* job = new VsrClient::Job(nullptr);
        // The slots are called by name, without a server. Qt compares the argument types as text,
        // so a Q_ARG must spell its type as the slot does: "::Ice::Double" here, but "Ice::Double"
        // in the calls further down.
        QMetaObject::invokeMethod(job, "_loadIsRunningSlot", Q_ARG(bool, running));
        QMetaObject::invokeMethod(job, "_loadProgressSlot", Q_ARG(::Ice::Double, progress));
        return QPointer<VsrClient::Job>(job);
    };
    QPointer<VsrClient::Job> job = loadedJob();
    scene->cloneJobLoaded(job);
    QCOMPARE(scene->cloneJobIcon(0) != nullptr, shown);
    QCOMPARE(scene->cloneJobLabel(0) != nullptr, shown);
    if (!shown) {
        // Retries because the deletion may wait for the event loop.
        QTRY_VERIFY(!job);
        return;
    }
    // A second load of the same job shows no second mark.
    QPointer<VsrClient::Job> again = loadedJob();
    // Counted with the first mark in place. It serves as the reference for the second load and
    // again for the removal at the end.
    const int items = scene->items().size();
    scene->cloneJobLoaded(again);
    QCOMPARE(scene->items().size(), items);
    // The surplus object is deleted, while the first job goes on feeding the mark.
    QTRY_VERIFY(!again);

    if (end == QLatin1String("progress")) {
        // 0.9 is not the end yet, so the mark must survive this report. Only 1.0 removes it.
        QMetaObject::invokeMethod(job, "_progressChangedSlot", Q_ARG(Ice::Int, 0), Q_ARG(Ice::Double, 0.9));
        QVERIFY(scene->cloneJobIcon(0));
        QMetaObject::invokeMethod(job, "_progressChangedSlot", Q_ARG(Ice::Int, 0), Q_ARG(Ice::Double, 1.0));
    } else {
        QMetaObject::invokeMethod(job, "_finished", Q_ARG(Ice::Int, 0));
    }
    QVERIFY(!scene->cloneJobIcon(0));
    QVERIFY(!scene->cloneJobLabel(0));
    // Exactly the icon and the label are gone, with nothing left behind in the scene.
    QCOMPARE(scene->items().size(), items - 2);
    QTRY_VERIFY(!job);
}

// Defines main(), so this test is a program of its own and cannot be linked together with another
// test that does the same.
QTEST_MAIN(TestTopologyView)
#include "tst_topologyview.moc"
