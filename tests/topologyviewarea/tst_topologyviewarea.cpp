// The view area over a topology built in memory: the items it builds from
// the loaded content, what the workspace may do with a selection, the
// selection commands that need no platform, the content side bar, the
// plugging of loose wire ends, and the image files it writes.
#include <EntityGraphics.h>
#include <EntityPluggingDialog.h>
#include <EntityPluggingWidget.h>
#include <MessageRecorder.h>
#include <ModalAnswer.h>
#include <OfflineTopology.h>
#include <TopologyContentModel.h>
#include <TopologyScene.h>
#include <TopologyView.h>
#include <TopologyViewArea.h>
#include <WireGraphics.h>
#include <WirePlugGraphic.h>

#include <libvsrclient/entity/DomainEntity.h>
#include <libvsrclient/entity/Entity.h>
#include <libvsrclient/entity/GenericEntity.h>
#include <libvsrclient/entity/WireEntity.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using Cpn::AvailableActions;
using Cpn::TopologyViewArea;
using CpnTest::OfflineTopology;

namespace
{

// These two type ids decide what addEntity() creates. An entity of the Domain type passes a cast
// to DomainEntity, which is how the tests tell a virtual machine from a switch.
const QString Domain = QStringLiteral("::Vsr::DomainEntry");
const QString Switch = QStringLiteral("::Vsr::SwitchEntry");

// Writes the state straight into the entity's private data and emits nothing, so the tests that
// draw items call it before content() builds them. Status, allowed moves and flags are replaced
// together: leaving out the last argument resets the flags to 0.
void setState(VsrClient::GenericEntity* entity, int status, const QList<Vsr::Status>& allowed, int flags = 0)
{
    VsrClient::GenericEntityPrivate* p = OfflineTopology::privateOf(entity);
    p->status = status;
    // An empty list is valid and means that no status change is allowed.
    p->allowedStatuses = Vsr::StatusList(allowed.cbegin(), allowed.cend());
    p->flags = flags;
}

// The names of the flags set, for readable comparisons.
QStringList enabled(const AvailableActions& a)
{
    QStringList names;
    // The texts here are the vocabulary of the "expected" column in availableActions_data(). A
    // flag missing from this table cannot make a row fail, so a new flag needs a line here.
    // canSnapshotSecondary is left out because availableActions() compares it with canSnapshot on
    // its own.
    const QList<QPair<const char*, bool>> fields = {
        {"define", a.canDefine},
        {"start", a.canStart},
        {"pause", a.canPause},
        {"save", a.canSave},
        {"shutdown", a.canShutdown},
        {"stop", a.canStop},
        {"undefine", a.canUndefine},
        {"remoteDisplay", a.canOpenRemoteDisplay},
        {"usb", a.canRedirectUsb},
        {"properties", a.canShowProperties},
        {"delete", a.canDelete},
        {"captureJob", a.canDisplayCaptureJob},
        {"snapshot", a.canSnapshot},
        {"memoryDumps", a.canShowMemoryDumps},
        {"immutability", a.canToggleImmutability},
        {"commitImmutable", a.canCommitImmutableChanges},
    };
    for (const auto& field : fields) {
        if (field.second)
            names << QLatin1String(field.first);
    }
    return names;
}

QString rowText(const QAbstractItemModel* model, const QModelIndex& index)
{
    return model->data(index, Qt::DisplayRole).toString();
}

// The editor over a fresh offline topology; content() builds the items.
struct Editor
{
    // Declared before the area, so that the implicit destructor deletes the area first, while the
    // topology it was given still exists.
    std::unique_ptr<OfflineTopology> topology{new OfflineTopology};
    std::unique_ptr<TopologyViewArea> area;

    // Entities, wires and states have to be in the topology before this call, because
    // finishContent() is what makes the area build its items. Whatever a test adds later has to be
    // announced by emitting entityCreated() itself.
    void content()
    {
        // The area must exist before finishContent() is called, otherwise it would miss the end of
        // the load. It gets no parent, so the unique_ptr is its sole owner.
        area.reset(new TopologyViewArea(topology.get(), nullptr));
        area->resize(800, 600);
        topology->finishContent();
    }
    // Gives null for an id without an item, which select() relies on to fall through to the wires.
    Cpn::EntityGraphics* item(qlonglong id) const { return area->entityItems().value(id); }
    Cpn::WireGraphics* wire(qlonglong id) const { return area->wireItems().value(id); }
    // Replaces the selection by marking the graphics items directly. This gets round the area's
    // own selection methods, which refuse wires. An id that belongs to neither an entity nor a
    // wire is skipped without a message.
    void select(const QList<qlonglong>& ids) const
    {
        area->scene()->clearSelection();
        for (const qlonglong id : ids) {
            if (Cpn::EntityGraphics* entityItem = item(id))
                entityItem->setSelected(true);
            else if (Cpn::WireGraphics* wireItem = wire(id))
                wireItem->setSelected(true);
        }
    }
};

} // namespace

// The tests share no topology or area: they build their own, and for a test with a _data slot that
// happens again for every row. What does carry over is the recorded messages and the stored
// settings, so tests clear or remove those before relying on them.
class TestTopologyViewArea : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once, before the first test.
    void initTestCase();
    void itemsFollowTheContent();
    void itemTablesEmptyOnceTheContentGoes_data();
    void itemTablesEmptyOnceTheContentGoes();
    void contentLoadFailureShown();
    void availableActions_data();
    void availableActions();
    void defineNodes();
    void selection();
    void contentModel();
    void pluggingLooseWireEnds();
    void pluggingCancelledMovesEndsOff_data();
    void pluggingCancelledMovesEndsOff();
    void unplugFromTheMenuFreesTheEnd_data();
    void unplugFromTheMenuFreesTheEnd();
    void deletionAsksForStartedEntities_data();
    void deletionAsksForStartedEntities();
    void toolDialogsTakeTheSelection_data();
    void toolDialogsTakeTheSelection();
    void snapshotFiles_data();
    void snapshotFiles();
    void snapshotsWithinOneSecond();
    void thumbnailIsASmallPng();

private:
    // A member rather than a local, so that the directory lasts until the last test has run; its
    // destructor then removes it.
    QTemporaryDir m_settings;
};

// The snapshot tests write through a default-constructed QSettings, so the settings are redirected
// into the temporary directory before a test can touch them.
void TestTopologyViewArea::initTestCase()
{
    MessageRecorder::install();
    CpnTest::useTemporarySettings(m_settings);
}

// A content load that ended with a failed part: the reason is shown in a
// box that waits for nobody, and what did load is drawn.
void TestTopologyViewArea::contentLoadFailureShown()
{
    Editor editor;
    editor.topology->addEntity(1, Domain, QStringLiteral("web"), QPoint(100, 100));
    // The area is made by hand instead of through content(), because the failure has to be
    // reported between its creation and the end of the load.
    editor.area.reset(new TopologyViewArea(editor.topology.get(), nullptr));
    QSignalSpy loading(editor.area.get(), &TopologyViewArea::loadingEnded);
    // Has to be registered before the signal is emitted. Qt Test fails a test whose ignored
    // message does not arrive, so this line also checks that the failure is logged, with the
    // reason at the very end of the text.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("could not be loaded: Ice::UnknownUserException$")));
    Q_EMIT editor.topology->contentLoadFailed(QStringLiteral("Ice::UnknownUserException"));
    editor.topology->finishContent();

    auto* box = editor.area->findChild<QMessageBox*>(QStringLiteral("contentLoadFailureBox"));
    QVERIFY(box);
    QVERIFY(box->isVisible());
    // The box is visible but not modal, so the user can go on working with the part that did load.
    QVERIFY(!QApplication::activeModalWidget());
    // The reason comes from outside the editor; as plain text, characters such as < in it are
    // shown and not read as markup.
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QVERIFY2(box->text().endsWith(QStringLiteral("could not be loaded: Ice::UnknownUserException")),
             qPrintable(box->text()));
    // A failed part does not suppress or repeat the end of loading: whoever waits for this signal
    // is released exactly once.
    QCOMPARE(loading.count(), 1);
    QVERIFY(editor.item(1));
    box->close();
}

// Follows one area through its life: empty before the load ends, filled by it, then kept up to
// date by the topology's created and removed signals.
void TestTopologyViewArea::itemsFollowTheContent()
{
    Editor editor;
    editor.topology->addEntity(1, Domain, QStringLiteral("web"), QPoint(100, 100));
    editor.topology->addEntity(2, Switch, QStringLiteral("lan"), QPoint(400, 100));
    // After the wire's id come the entity and plug of end 0, then the entity and plug of end 1.
    // Wire 10 therefore runs from plug 1 of entity 1 to plug 3 of entity 2. An entity of -1 leaves
    // that end loose, and the two optional points at the end of the list place loose ends.
    editor.topology->addWire(10, 1, 1, 2, 3);
    // One end on an entity the editor does not draw: it stays loose.
    editor.topology->addWire(11, 2, 2, 99, 1, 0, QStringLiteral("#000000"), QPoint(), QPoint(600, 500));

    editor.area.reset(new TopologyViewArea(editor.topology.get(), nullptr));
    // The topology already holds two entities here, but constructing the area draws nothing; the
    // items come with finishContent().
    QVERIFY(editor.area->entityItems().isEmpty());
    QSignalSpy loading(editor.area.get(), &TopologyViewArea::loadingEnded);
    editor.topology->finishContent();
    QCOMPARE(loading.count(), 1);
    QCOMPARE(editor.area->entityItems().keys().size(), 2);
    QCOMPARE(editor.wire(10)->fromItem(), editor.item(1));
    QCOMPARE(editor.wire(10)->toItem(), editor.item(2));
    QCOMPARE(editor.wire(11)->fromItem(), editor.item(2));
    // Entity 99 is not in the topology. The wire is still drawn, with its known end attached and
    // the other end without an item.
    QVERIFY(!editor.wire(11)->toItem());

    // Announcing what already has an item changes nothing.
    QSignalSpy created(editor.area.get(), &TopologyViewArea::entityCreated);
    // Kept to compare addresses afterwards: an equal pointer shows that the item was left in place
    // and not replaced by a new one for the same wire.
    Cpn::WireGraphics* before = editor.wire(10);
    Q_EMIT editor.topology->wireCreated(qobject_cast<VsrClient::WireEntity*>(editor.topology->wires().value(10)));
    Q_EMIT editor.topology->entityCreated(qobject_cast<VsrClient::Entity*>(editor.topology->entity(1)));
    QCOMPARE(editor.wire(10), before);
    // The spy was set up after the load, so a count of 0 concerns the repeated announcement of
    // entity 1 alone.
    QCOMPARE(created.count(), 0);

    // A new entity is drawn, selected and announced.
    VsrClient::Entity* added = editor.topology->addEntity(3, Domain, QStringLiteral("db"), QPoint(100, 400));
    Q_EMIT editor.topology->entityCreated(added);
    QVERIFY(editor.item(3));
    QVERIFY(editor.item(3)->isSelected());
    QCOMPARE(created.count(), 1);

    // A removed entity leaves the table and the selection.
    Q_EMIT editor.topology->entityRemoved(3);
    QVERIFY(!editor.area->entityItems().contains(3));
    // Entity 3 was selected when it was created. An item that left the table but stayed in the
    // scene would still show up here.
    QVERIFY(editor.area->scene()->selectedItems().isEmpty());
}

// The content can go in two ways: the topology unloads it and lives on, or the topology itself is
// deleted while the area still exists. Both have to leave the same empty tables.
void TestTopologyViewArea::itemTablesEmptyOnceTheContentGoes_data()
{
    QTest::addColumn<bool>("destroyTopology");
    QTest::newRow("content unloaded") << false;
    QTest::newRow("topology destroyed") << true;
}

void TestTopologyViewArea::itemTablesEmptyOnceTheContentGoes()
{
    QFETCH(bool, destroyTopology);
    Editor editor;
    editor.topology->addEntity(1, Domain, QStringLiteral("web"), QPoint(100, 100));
    editor.topology->addEntity(2, Switch, QStringLiteral("lan"), QPoint(400, 100));
    editor.topology->addWire(10, 1, 1, 2, 3);
    editor.content();
    // One item is selected on purpose, so that the selection also has to let go of an item that
    // disappears.
    editor.select({ 1 });
    QCOMPARE(editor.area->entityItems().size(), 2);

    // Deleting the topology first reverses the order in which Editor normally takes things down.
    if (destroyTopology)
        editor.topology.reset();
    else
        editor.topology->unloadContent();
    QVERIFY(editor.area->entityItems().isEmpty());
    QVERIFY(editor.area->wireItems().isEmpty());
    // What reaches the items by id finds none.
    MessageRecorder::clear();
    // Id 2 had an item a moment ago. The warning shows that the lookup ran against the emptied
    // table and did not find a leftover entry.
    editor.area->setSelectedEntity(2);
    QVERIFY(MessageRecorder::messages().last().text.contains(QStringLiteral("Entity 2 was not found")));
    // This call and the next return nothing to compare. They are made with ids that used to have
    // items, and the test passes them if they come back without using an item that is gone.
    editor.area->_usbDevicesResetSlot(1, true);
    editor.area->clearUsbIndicator(2);
    QVERIFY(editor.area->selectedEntities(true).isEmpty());
}

// Each row gives the statuses of the selected entities, one flags value shared by them, and
// whether a loose wire is selected too. The expected names may be in any order, since the test
// sorts both lists.
void TestTopologyViewArea::availableActions_data()
{
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("withWire");
    QTest::addColumn<QStringList>("expected");
    // The expected singleEntityId: the id when exactly one entity is selected, -1 for several
    // entities or for a wire alone, and 0 when nothing is selected.
    QTest::addColumn<int>("single");

    QTest::newRow("one stopped entity with snapshots")
        << QList<int>{Vsr::STOPPED} << 0x4 << false
        << QStringList{"start", "undefine", "properties", "delete", "captureJob", "snapshot"} << 1;
    // For a mixed selection it is enough that one entity can do an action: start and undefine come
    // from the stopped one, pause, save and stop from the started one. Properties and captureJob
    // are missing because two entities are selected.
    QTest::newRow("one stopped and one started")
        << QList<int>{Vsr::STOPPED, Vsr::STARTED} << 0 << false
        << QStringList{"start", "pause", "save", "stop", "undefine", "delete"} << -1;
    QTest::newRow("two stopped: no capture window for two")
        << QList<int>{Vsr::STOPPED, Vsr::STOPPED} << 0 << false << QStringList{"start", "undefine", "delete"} << -1;
    // The moves set by the test are all allowed and the flags are 0xff, yet a busy entity offers
    // neither a status change nor deletion. This row shows that the current status outweighs both.
    QTest::newRow("a busy entity alone") << QList<int>{Vsr::BUSY} << 0xff << false
                                         << QStringList{"properties", "memoryDumps"} << 1;
    QTest::newRow("one wire") << QList<int>{} << 0 << true << QStringList{"properties", "delete"} << -1;
    QTest::newRow("an undefined domain") << QList<int>{Vsr::UNDEFINED} << 0 << false
                                         << QStringList{"define", "properties", "delete", "immutability"} << 1;
    // 0x13 leaves out bit 0x4, which the first row sets, and snapshot is accordingly not among the
    // expected names.
    QTest::newRow("a started entity with console, captures and shutdown")
        << QList<int>{Vsr::STARTED} << 0x13 << false
        << QStringList{"pause", "save", "shutdown", "stop", "remoteDisplay", "properties", "delete", "captureJob"}
        << 1;
    QTest::newRow("nothing selected") << QList<int>{} << 0 << false << QStringList{} << 0;
}

void TestTopologyViewArea::availableActions()
{
    QFETCH(QList<int>, statuses);
    QFETCH(int, flags);
    QFETCH(bool, withWire);
    QFETCH(QStringList, expected);
    QFETCH(int, single);

    Editor editor;
    QList<qlonglong> selected;
    // Ids start at 1 because 0 stands for "nothing selected". The positions step by 200, so two
    // entities lie at x = 100 and x = 300.
    for (int i = 0; i < statuses.size(); ++i) {
        VsrClient::Entity* entity =
            editor.topology->addEntity(i + 1, Domain, QStringLiteral("e%1").arg(i), QPoint(100 + 200 * i, 100));
        // Every move is allowed, so that the statuses decide alone.
        setState(entity, statuses.at(i),
                 {Vsr::UNDEFINED, Vsr::STOPPED, Vsr::STARTED, Vsr::PAUSED, Vsr::SUSPENDED}, flags);
        selected << i + 1;
    }
    // Both ends are loose, so the wire needs no entity. Its id 10 keeps clear of the entity ids,
    // which select() would look up first.
    if (withWire) {
        editor.topology->addWire(10, -1, 0, -1, 0, 0, QStringLiteral("#000000"), QPoint(100, 500), QPoint(400, 500));
        selected << 10;
    }
    editor.content();
    editor.select(selected);

    const AvailableActions actions = editor.area->availableActions();
    QStringList names = enabled(actions);
    names.sort();
    expected.sort();
    QCOMPARE(names, expected);
    QCOMPARE(actions.singleEntityId, qlonglong(single));
    // The second snapshot flag has to follow the first in every row, whatever the selection.
    QCOMPARE(actions.canSnapshotSecondary, actions.canSnapshot);
}

// defineNodes() is static and works on bare entities, so no area is created. In each pair, the
// first value tells whether some entity could be defined on the node, the second whether no entity
// stands against it.
void TestTopologyViewArea::defineNodes()
{
    OfflineTopology topology;
    VsrClient::Entity* both = topology.addEntity(1, Domain, QStringLiteral("a"), QPoint());
    VsrClient::Entity* onlyA = topology.addEntity(2, Domain, QStringLiteral("b"), QPoint());
    VsrClient::Entity* defined = topology.addEntity(3, Domain, QStringLiteral("c"), QPoint());
    OfflineTopology::privateOf(both)->supportedNodes = QStringList{"A", "B"};
    OfflineTopology::privateOf(onlyA)->supportedNodes = QStringList{"A"};
    // A stopped entity is already defined, so it has nothing left to ask of a node.
    setState(defined, Vsr::STOPPED, {});

    using Nodes = QMap<QString, QPair<bool, bool>>;
    const QStringList nodes{"A", "B", "C"};
    // Both entities support A, which gives {true, true}. B is supported by one and refused by the
    // other, {true, false}. Nobody supports C, {false, false}.
    QCOMPARE(TopologyViewArea::defineNodes({both, onlyA}, nodes),
             (Nodes{{"A", {true, true}}, {"B", {true, false}}, {"C", {false, false}}}));
    // Order does not matter for a node that one of them cannot take.
    QCOMPARE(TopologyViewArea::defineNodes({onlyA, both}, nodes).value("B"), qMakePair(true, false));
    // With nothing left to define, no node is wanted and none is refused, so each of the three
    // gives {false, true}, including those the entity does not list.
    QCOMPARE(TopologyViewArea::defineNodes({defined}, nodes),
             (Nodes{{"A", {false, true}}, {"B", {false, true}}, {"C", {false, true}}}));
}

// Covers the three ways to select: one id, a list of ids, and the scene itself. Then it checks how
// the selection is read back with and without wires.
void TestTopologyViewArea::selection()
{
    Editor editor;
    editor.topology->addEntity(1, Domain, QStringLiteral("a"), QPoint(100, 100));
    // Placed far from the first entity, so that a view inside an 800 by 600 area has to zoom out
    // to show both.
    editor.topology->addEntity(2, Domain, QStringLiteral("b"), QPoint(3000, 3000));
    editor.topology->setSceneSize(4000, 4000);
    editor.topology->addWire(10, 1, 1, 2, 1);
    editor.content();
    // The ids are sorted because the order of the scene's selection is not something to compare
    // against. Passing true includes wires, so that a wire that stays selected is seen as well.
    const auto selectedIds = [&editor] {
        QList<qlonglong> ids;
        for (VsrClient::GenericEntity* entity : editor.area->selectedEntities(true))
            ids << entity->id();
        std::sort(ids.begin(), ids.end());
        return ids;
    };

    editor.area->setSelectedEntity(1);
    QCOMPARE(selectedIds(), QList<qlonglong>{1});
    // -1 and 0 are different requests: -1 leaves the selection as it is, while 0, further down,
    // clears it. An unknown id also leaves it alone, but logs a message.
    editor.area->setSelectedEntity(-1);
    QCOMPARE(selectedIds(), QList<qlonglong>{1});
    MessageRecorder::clear();
    editor.area->setSelectedEntity(77);
    QCOMPARE(selectedIds(), QList<qlonglong>{1});
    QCOMPARE(MessageRecorder::messages().last().text, QStringLiteral("Entity 77 was not found. Unable to select it."));
    editor.area->setSelectedEntity(0);
    QCOMPARE(selectedIds(), QList<qlonglong>{});

    // Wires are no entities to select; the view zooms out until both show.
    editor.select({10});
    // Wire 10 exists but is no entity, and 55 does not exist at all. With nothing in the list to
    // select, the earlier selection stays.
    editor.area->selectEntities({10, 55});
    QCOMPARE(selectedIds(), QList<qlonglong>{10});
    editor.area->selectEntities({1, 2});
    QCOMPARE(selectedIds(), (QList<qlonglong>{1, 2}));
    // The visible rectangle translated into scene coordinates, so that it can be compared with the
    // items' own rectangles.
    const QRectF shown = editor.area->view()->mapToScene(editor.area->view()->frameRect()).boundingRect();
    QVERIFY(editor.area->view()->zoomValue() < 100);
    // The second condition covers a view too small for both items. Read as a percentage, 25 shows
    // 2400 scene units in 600 pixels, fewer than the 2900 between the two positions, so item 1
    // need not be in view at that zoom.
    QVERIFY(shown.contains(editor.item(1)->sceneBoundingRect()) || editor.area->view()->zoomValue() == 25);
    // An empty list clears the selection, unlike a list in which no id is an entity.
    editor.area->selectEntities({});
    QCOMPARE(selectedIds(), QList<qlonglong>{});

    // Wires count as entities only when asked.
    editor.select({1, 10});
    QList<VsrClient::GenericEntity*> entities;
    QList<VsrClient::WireEntity*> wires;
    // With false, the wire goes to its own list and is not repeated among the entities.
    // selectedEntities(true), by contrast, returns both kinds in one list, hence 2 below.
    editor.area->collectSelection(&entities, &wires, false);
    QCOMPARE(entities.size(), 1);
    QCOMPARE(wires.size(), 1);
    QCOMPARE(wires.first()->id(), 10LL);
    QCOMPARE(editor.area->selectedEntities(true).size(), 2);
    QVERIFY(editor.area->isEntitySelected(10));
    QVERIFY(!editor.area->isEntitySelected(2));
}

// The model groups entities by node, and each node row shows its name and the number of entities
// under it. The test moves entities between groups and watches rows appear, change their count and
// vanish.
void TestTopologyViewArea::contentModel()
{
    Editor editor;
    VsrClient::Entity* web = editor.topology->addEntity(1, Domain, QStringLiteral("web"), QPoint(100, 100));
    editor.content();
    Cpn::TopologyContentModel* model = editor.area->contentModel();
    QCOMPARE(model->rowCount(), 1);
    // An entity without a node name is counted under "Undefined".
    QCOMPARE(rowText(model, model->index(0, 0)), QStringLiteral("Undefined(1)"));
    QCOMPARE(rowText(model, model->entityIndex(1)), QStringLiteral("web"));

    // Defined on alpha: the row moves under a new node, the empty one goes.
    QSignalSpy focus(model, qOverload<QModelIndex, bool>(&Cpn::TopologyContentModel::focusOnItem));
    // Changing the private field tells nobody. The model regroups when entityChanged() is emitted
    // on the next line, so the two lines belong together in this order.
    OfflineTopology::privateOf(web)->nodeName = QStringLiteral("alpha");
    Q_EMIT editor.area->entityChanged(web);
    // Still one row, but a different one: "alpha" has been added and "Undefined", now empty, has
    // been removed.
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(rowText(model, model->index(0, 0)), QStringLiteral("alpha(1)"));
    QCOMPARE(focus.count(), 1);
    // The index in the signal equals the one looked up after the move, so the view is pointed at
    // the entity's new place and not at the row it left.
    QCOMPARE(focus.first().first().toModelIndex(), model->entityIndex(1));

    // A second entity joins the node, then both go.
    VsrClient::Entity* db = editor.topology->addEntity(2, Domain, QStringLiteral("db"), QPoint(300, 100));
    OfflineTopology::privateOf(db)->nodeName = QStringLiteral("alpha");
    Q_EMIT editor.topology->entityCreated(db);
    QCOMPARE(rowText(model, model->index(0, 0)), QStringLiteral("alpha(2)"));
    Q_EMIT editor.topology->entityRemoved(1);
    QCOMPARE(rowText(model, model->index(0, 0)), QStringLiteral("alpha(1)"));
    Q_EMIT editor.topology->entityRemoved(2);
    // The count going from 1 to 0 takes the node row away with the last entity.
    QCOMPARE(model->rowCount(), 0);
}

// Opening the plugging dialog on the switch should offer a row for each wire that has a loose end
// lying on it, unless the wire is already plugged into the switch. Four wires cover the cases.
void TestTopologyViewArea::pluggingLooseWireEnds()
{
    Editor editor;
    editor.topology->addEntity(1, Switch, QStringLiteral("lan"), QPoint(500, 500), 4);
    editor.topology->addEntity(2, Domain, QStringLiteral("web"), QPoint(100, 100), 4);
    const QString white = QStringLiteral("#ffffff");
    // Loose end 1 on the switch.
    editor.topology->addWire(10, 2, 1, -1, 0, 0, white, QPoint(), QPoint(520, 520));
    // Both ends loose on the switch: only end 1 is offered.
    editor.topology->addWire(11, -1, 0, -1, 0, 0, white, QPoint(510, 530), QPoint(530, 510));
    // End 0 loose on the switch, end 1 plugged into it: not offered.
    editor.topology->addWire(12, -1, 0, 1, 2, 0, white, QPoint(540, 540), QPoint());
    // Loose end 0 on the switch.
    editor.topology->addWire(13, -1, 0, 2, 2, 0, white, QPoint(515, 545), QPoint());
    editor.content();

    // QMap sorts by key, so keys() and values() below come out in the order of the wire ids,
    // whatever order the dialog uses.
    QMap<qlonglong, QString> colours;
    QMap<qlonglong, int> proposed;
    // The answer is set up before the request, because the request does not return until the
    // dialog has been dealt with. Returning false for another kind of widget keeps the watcher
    // looking; true ends it.
    CpnTest::answerModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<Cpn::EntityPluggingDialog*>(modal);
        if (!dialog)
            return false;
        // The colours have to be read while the dialog is open, since the wires carry their
        // marking colours just for that time. A wire that is not offered has no row and is left
        // out of both maps.
        for (const qlonglong id : {10, 11, 12, 13}) {
            if (Cpn::EntityPluggingWidget* row = dialog->row(id)) {
                colours.insert(id, editor.wire(id)->color());
                proposed.insert(id, row->selectedPlug());
            }
        }
        dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
        return true;
    });
    Q_EMIT editor.area->view()->wirePluggingRequested(1);

    // Wire 12 is missing, as its other end is plugged into the switch already. It holds plug 2, so
    // the remaining ends are proposed plugs 1, 3 and 4.
    QCOMPARE(proposed.keys(), (QList<qlonglong>{10, 11, 13}));
    QCOMPARE(proposed.values(), (QList<int>{1, 3, 4}));
    // Three candidates: from the hue of the topology's background (none
    // here: 0), the hue moves by 360 / 3 + 1 = 121 from one to the next.
    const auto hue = [](int h) { return QColor::fromHsv(h, 100, 100).name(); };
    // Starting at 0 with a step of 121 gives 121 and 242; the third value, 363, wraps round the
    // colour circle to 3.
    QCOMPARE(colours.values(), (QList<QString>{hue(121), hue(242), hue(3)}));
    // The wires get their colours back.
    for (const qlonglong id : {10, 11, 13})
        QCOMPARE(QColor(editor.wire(id)->color()), QColor(white));
}

// The dialog can be left without plugging in two ways, and they differ: the Cancel button pushes
// the loose end off the entity, closing the window changes nothing.
void TestTopologyViewArea::pluggingCancelledMovesEndsOff_data()
{
    QTest::addColumn<bool>("cancelButton");
    QTest::newRow("Cancel moves the end off the entity") << true;
    QTest::newRow("closing the window leaves it") << false;
}

void TestTopologyViewArea::pluggingCancelledMovesEndsOff()
{
    QFETCH(bool, cancelButton);
    Editor editor;
    editor.topology->addEntity(1, Switch, QStringLiteral("lan"), QPoint(500, 500), 4);
    editor.topology->addEntity(2, Domain, QStringLiteral("web"), QPoint(100, 100), 4);
    editor.topology->addWire(10, 2, 1, -1, 0, 0, QStringLiteral("#000000"), QPoint(), QPoint(600, 600));
    editor.content();
    // The loose end near the item's lower right corner, past its centre.
    Cpn::EntityGraphics* entity = editor.item(1);
    // The item's rectangle in scene coordinates, put together from its position and size.
    const QRectF bounds(entity->scenePos(), entity->boundingRect().size());
    // The layout is changed on a clone and then handed over with setLayout(), so the item's
    // current layout is not altered behind its back. ice_clone() returns a base pointer, hence the
    // cast.
    Vsr::WireLayoutPtr layout = Vsr::WireLayoutPtr::dynamicCast(editor.wire(10)->layout()->ice_clone());
    // Two units inside the right and bottom edges: still on the item, so the wire is offered, and
    // beyond its centre, which decides the side it is moved to.
    layout->x2 = int(bounds.right()) - 2;
    layout->y2 = int(bounds.bottom()) - 2;
    editor.wire(10)->setLayout(layout);
    // Read after setLayout(), so that it is the position the end has when the dialog opens.
    const QPointF before = editor.wire(10)->toPoint();

    CpnTest::answerModal([cancelButton](QWidget* modal) {
        auto* dialog = qobject_cast<Cpn::EntityPluggingDialog*>(modal);
        if (!dialog)
            return false;
        if (cancelButton)
            dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
                ->button(QDialogButtonBox::Cancel)
                ->click();
        else
            dialog->close();
        return true;
    });
    Q_EMIT editor.area->view()->wirePluggingRequested(1);

    if (!cancelButton) {
        QCOMPARE(editor.wire(10)->toPoint(), before);
        return;
    }
    // Past the item's right and bottom edges by 10 (the end lay beyond its
    // centre in both directions).
    QCOMPARE(editor.wire(10)->toPoint(), QPointF(int(bounds.x() + bounds.width() + 10),
                                                  int(bounds.y() + bounds.height() + 10)));
}

void TestTopologyViewArea::unplugFromTheMenuFreesTheEnd_data()
{
    QTest::addColumn<bool>("pushFirst");
    QTest::newRow("answer, then push") << false;
    QTest::newRow("push, then answer") << true;
}

// "Unplug from web": whichever of the platform's answer and its unplug push
// comes first, the freed end ends up out of the machine, on the side of the
// switch, at the height the wire was drawn, and that layout is sent.
void TestTopologyViewArea::unplugFromTheMenuFreesTheEnd()
{
    QFETCH(bool, pushFirst);
    Editor editor;
    editor.topology->addEntity(1, Domain, QStringLiteral("web"), QPoint(100, 100));
    editor.topology->addEntity(2, Switch, QStringLiteral("lan"), QPoint(500, 100));
    editor.topology->addWire(10, 1, 1, 2, 3);
    editor.content();
    Cpn::WireGraphics* wire = editor.wire(10);
    Cpn::EntityGraphics* web = editor.item(1);
    QCOMPARE(wire->fromItem(), web);
    // Has to be read before the unplugging, because the end moves and its drawn height is needed
    // for the last comparison.
    const QPointF drawn = wire->fromPoint();
    QList<QPointF> sent;
    // Connected before the request, so that every layout sent during the exchange is counted. x1
    // and y1 are the coordinates of end 0, the one being unplugged.
    QObject::connect(wire, &Cpn::WireGraphics::layoutChanged, wire,
                     [&sent](const Vsr::WireLayoutPtr& layout) { sent.append(QPointF(layout->x1, layout->y1)); });

    // Wire 10, end 0: the end plugged into "web".
    editor.area->_wireUnplugRequestedSlot(10, 0);
    Vsr::TopologyLink answer;
    // Written as entity and plug, and below as wire and end, to match the wire added above.
    answer.entityPlug = QStringLiteral("1:1");
    answer.wirePlug = QStringLiteral("10:0");
    if (pushFirst)
        Q_EMIT editor.topology->entityUnplugged(1, 10, 0);
    editor.area->_wireUnpluggedSlot(answer);
    if (!pushFirst)
        Q_EMIT editor.topology->entityUnplugged(1, 10, 0);

    QVERIFY(!wire->fromItem());
    QCOMPARE(wire->toItem(), editor.item(2));
    // The answer and the push report the same event, yet the layout may go out just once, in
    // either order.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(wire->fromPoint(), sent.first());
    // The wire's line and the small plug graphic at its end have to agree with the position that
    // was sent.
    QCOMPARE(wire->fromPlug()->pos(), sent.first());
    // The switch stands to the right of the machine, at x = 500 against 100, so the freed end has
    // to lie past the right edge.
    const QRectF machine(web->scenePos(), web->boundingRect().size());
    QVERIFY2(sent.first().x() > machine.right(), qPrintable(QStringLiteral("%1 within %2")
                                                                .arg(sent.first().x())
                                                                .arg(machine.right())));
    // The drawn height is cut to a whole number before comparing, because the layout holds integer
    // coordinates.
    QCOMPARE(sent.first().y(), qreal(int(drawn.y())));
}

// An empty question means that the deletion should go ahead without asking.
void TestTopologyViewArea::deletionAsksForStartedEntities_data()
{
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<QString>("question");
    QTest::newRow("none started") << QList<int>{Vsr::STOPPED, Vsr::STOPPED} << QString();
    QTest::newRow("one started") << QList<int>{Vsr::STOPPED, Vsr::STARTED}
                                 << QStringLiteral("The selected entity is started, are you sure you want to delete it ?");
    QTest::newRow("two started")
        << QList<int>{Vsr::STARTED, Vsr::STARTED}
        << QStringLiteral("Some selected entities are started, are you sure you want to delete them ?");
}

void TestTopologyViewArea::deletionAsksForStartedEntities()
{
    QFETCH(QList<int>, statuses);
    QFETCH(QString, question);
    Editor editor;
    QList<qlonglong> ids;
    for (int i = 0; i < statuses.size(); ++i) {
        setState(editor.topology->addEntity(i + 1, Domain, QStringLiteral("e%1").arg(i), QPoint(100 + 200 * i, 100)),
                 statuses.at(i), {});
        ids << i + 1;
    }
    editor.content();
    editor.select(ids);

    QString title;
    QString text;
    // An answer is set up just for the rows that expect a question. In the others both strings
    // stay empty, and comparing text with question then confirms that nothing was captured.
    if (!question.isEmpty())
        CpnTest::answerMessageBox(QMessageBox::No, &title, &text);
    editor.area->deleteSelectedItems();
    QCOMPARE(text, question);
    if (!question.isEmpty())
        QCOMPARE(title, QStringLiteral("Entity deletion"));
}

namespace
{

// The subject a tool dialog is expected to open for: none, or the first
// item of the selection when that item is a virtual machine.
const qlonglong NoDialog = 0;
// A marker that the test replaces by a real id once the selection is made. It cannot be settled in
// the data, because which selected item comes first is known only from the scene.
const qlonglong FirstIfMachine = -1;

} // namespace

// The entity tool dialogs take their subject from the selection, wires
// included: capture jobs and memory dumps need exactly one item, the
// snapshot creation one virtual machine as the only item, the USB and
// snapshot managers the first item when it is a virtual machine. The
// subject is shown by dropping it while its dialog is open: the dialog's
// guard names it in its warning.
void TestTopologyViewArea::toolDialogsTakeTheSelection_data()
{
    QTest::addColumn<QList<qlonglong>>("selection");
    QTest::addColumn<QString>("command");
    QTest::addColumn<qlonglong>("subject");
    QTest::addColumn<bool>("noted");

    const QList<QPair<const char*, QList<qlonglong>>> selections = {
        {"one entity", {1}}, {"entity and wire", {1, 10}}, {"two entities", {1, 2}}, {"wire", {10}}, {"nothing", {}},
    };
    // Per command, the subject and whether the one-entity note is logged,
    // in the order of the selections above.
    const QList<QPair<const char*, QList<QPair<qlonglong, bool>>>> commands = {
        {"displayCaptureJob", {{1, false}, {NoDialog, true}, {NoDialog, true}, {10, false}, {NoDialog, true}}},
        {"showMemoryDumps", {{1, false}, {NoDialog, false}, {NoDialog, false}, {10, false}, {NoDialog, false}}},
        {"createSnapshot", {{1, false}, {NoDialog, true}, {NoDialog, true}, {NoDialog, false}, {NoDialog, true}}},
        {"showSnapshotManager",
         {{1, false}, {FirstIfMachine, false}, {FirstIfMachine, false}, {NoDialog, false}, {NoDialog, false}}},
        {"showUsbRedirection",
         {{1, false}, {FirstIfMachine, false}, {FirstIfMachine, false}, {NoDialog, false}, {NoDialog, false}}},
    };
    for (const auto& command : commands) {
        // The inner lists run in parallel: entry i of a command belongs to selection i. A new
        // selection therefore needs one more entry in every command. Five commands and five
        // selections give 25 rows.
        for (int i = 0; i < selections.size(); ++i) {
            QTest::addRow("%s, %s", command.first, selections.at(i).first)
                << selections.at(i).second << QString::fromLatin1(command.first) << command.second.at(i).first
                << command.second.at(i).second;
        }
    }
}

void TestTopologyViewArea::toolDialogsTakeTheSelection()
{
    QFETCH(QList<qlonglong>, selection);
    QFETCH(QString, command);
    QFETCH(qlonglong, subject);
    QFETCH(bool, noted);
    Editor editor;
    setState(editor.topology->addEntity(1, Domain, QStringLiteral("web"), QPoint(100, 100)), Vsr::STARTED, {});
    setState(editor.topology->addEntity(2, Domain, QStringLiteral("db"), QPoint(400, 100)), Vsr::STARTED, {});
    editor.topology->addEntity(3, Switch, QStringLiteral("lan"), QPoint(700, 100));
    editor.topology->addWire(10, 1, 1, 3, 1);
    editor.content();
    editor.select(selection);
    // Replaces the marker with what the area itself reports first. If that is the wire, as it may
    // be for "entity and wire", no dialog is expected.
    if (subject == FirstIfMachine) {
        const QList<VsrClient::GenericEntity*> items = editor.area->selectedEntities(true);
        subject = !items.isEmpty() && qobject_cast<VsrClient::DomainEntity*>(items.first()) ? items.first()->id()
                                                                                              : NoDialog;
    }
    QString expected;
    if (subject != NoDialog) {
        // true includes the wires, since wire 10 is the expected subject in some rows.
        VsrClient::GenericEntity* item = editor.topology->entities(true).value(subject);
        QVERIFY(item);
        expected = QStringLiteral("\"%1\" was deleted.").arg(item->name());
    }

    // Whatever dialog opens: its expected subject goes; a dialog that stays
    // open anyway is closed after a while. What the watcher sees outlives
    // this function, which may end early; the watcher stops when it ends.
    struct Watch
    {
        QString opened;
        QString warning;
        bool over = false;
    };
    // Shared between this function and the handlers, because a handler may still be called after a
    // failed comparison has returned from here.
    const auto watch = QSharedPointer<Watch>::create();
    struct StopWatching
    {
        QSharedPointer<Watch> watch;
        // Runs on an early return too. As this object is declared after the editor, it is
        // destroyed before it, so the watcher is told to stop before the topology goes away.
        ~StopWatching() { watch->over = true; }
    } stopWatching{watch};
    OfflineTopology* const topology = editor.topology.get();
    // Run once for the first dialog seen. It captures by value, so it stays usable however this
    // function ends.
    const auto dropSubject = [watch, topology, subject](QDialog* dialog) {
        // The recorded class name also serves as the mark that a dialog has been handled; both
        // callers check that it is empty first.
        watch->opened = QString::fromLatin1(dialog->metaObject()->className());
        QPointer<QDialog> guarded(dialog);
        // A fallback for a dialog that survives the loss of its subject, which would otherwise
        // block the run. With the dialog as context, the timer is dropped if the dialog is
        // destroyed earlier.
        QTimer::singleShot(2000, dialog, [guarded] {
            if (guarded)
                guarded->reject();
        });
        // Queued, so that the entity disappears from the event loop, with the dialog fully open,
        // and not in the middle of this handler.
        if (subject != NoDialog)
            QMetaObject::invokeMethod(topology, [topology, subject] { topology->dropEntity(subject); },
                                      Qt::QueuedConnection);
    };
    CpnTest::answerModal(
        [watch, dropSubject](QWidget* modal) {
            // Ends a watcher left over from a row that has finished, before it can act on a dialog
            // of a later row.
            if (watch->over)
                return true;
            // Tested before QDialog, because a QMessageBox is a QDialog as well and would be
            // mistaken for the tool dialog. The box is closed by a queued call, after this handler
            // has returned, and ends the watch.
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                watch->warning = box->text();
                QMetaObject::invokeMethod(box, [box] { box->done(QMessageBox::Ok); }, Qt::QueuedConnection);
                return true;
            }
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (dialog && watch->opened.isEmpty())
                dropSubject(dialog);
            // Still false after the tool dialog was handled: the watcher has to stay for the
            // warning box that follows.
            return false;
        },
        3000);
    MessageRecorder::clear();
    // Maps the names used in the data rows to the methods. A name without an entry would give a
    // null pointer to call, so a new command has to be added in both places.
    const QHash<QString, void (TopologyViewArea::*)()> commands = {
        {QStringLiteral("displayCaptureJob"), &TopologyViewArea::displayCaptureJob},
        {QStringLiteral("showMemoryDumps"), &TopologyViewArea::showMemoryDumps},
        {QStringLiteral("createSnapshot"), &TopologyViewArea::createSnapshot},
        {QStringLiteral("showSnapshotManager"), &TopologyViewArea::showSnapshotManager},
        {QStringLiteral("showUsbRedirection"), &TopologyViewArea::showUsbRedirection},
    };
    (editor.area.get()->*commands.value(command))();
    // A dialog that does not block.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // By now a blocking dialog has been handled and recorded, so this catches one that was
        // merely shown while the command returned at once.
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog && dialog->isVisible() && watch->opened.isEmpty())
            dropSubject(dialog);
    }

    if (subject == NoDialog) {
        // Gives a dialog that opens late the chance to be seen before the test concludes that none
        // did.
        QTest::qWait(50);
        QCOMPARE(watch->opened, QString());
    } else {
        // No QTRY: a wrong subject should fail at once, not after the
        // longer wait QTRY adds on failure.
        QDeadlineTimer deadline(3000);
        // qWait() runs the event loop, which the queued removal, the dialog's reaction and the
        // watcher all depend on. When time runs out, the comparison below fails with an empty
        // warning.
        while (watch->warning.isEmpty() && !deadline.hasExpired())
            QTest::qWait(10);
        QCOMPARE(watch->warning, expected);
        QVERIFY(!watch->opened.isEmpty());
    }
    // Looks through all messages recorded since the command, as the note need not be the last one.
    // Type and text both have to match.
    bool logged = false;
    for (const RecordedMessage& message : MessageRecorder::messages())
        logged = logged || (message.type == QtDebugMsg && message.text == QLatin1String("Not supported yet. Please select one entity"));
    QCOMPARE(logged, noted);
    // Waits until the last box is gone, so that the next row does not start with a modal window
    // still open.
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

// Each row lists the stored settings and the file they should lead to. A quality of -1 means that
// the file's bytes are not compared, which is the case for the PNG rows.
void TestTopologyViewArea::snapshotFiles_data()
{
    QTest::addColumn<QVariantMap>("settings");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("quality");

    // Equal to the scene size set in the test, so this is the picture's size whenever no usable
    // size of its own is stored.
    const QSize region(1000, 800);
    QTest::newRow("defaults") << QVariantMap() << "PNG" << QByteArray("png") << region << -1;
    // No quality is stored here, so 89 is the default. The suffix is the stored format name in
    // capitals, while the reader calls the format "jpeg" even for a .JPG file.
    QTest::newRow("jpeg") << QVariantMap{{"fileFormat", "jpeg"}} << "JPEG" << QByteArray("jpeg") << region << 89;
    QTest::newRow("webp falls back to PNG") << QVariantMap{{"fileFormat", "webp"}} << "PNG" << QByteArray("png")
                                            << region << -1;
    // Qt reads GIF but has no writer for it.
    QTest::newRow("gif falls back to PNG") << QVariantMap{{"fileFormat", "gif"}} << "PNG" << QByteArray("png")
                                           << region << -1;
    // Quality is held to the range 1 to 100: 0 becomes 1, and 150 in the next row becomes 100.
    QTest::newRow("quality 0 is 1") << QVariantMap{{"fileFormat", "jpg"}, {"snapshotQuality", 0}} << "JPG"
                                    << QByteArray("jpeg") << region << 1;
    QTest::newRow("quality 150 is 100") << QVariantMap{{"fileFormat", "jpg"}, {"snapshotQuality", 150}} << "JPG"
                                        << QByteArray("jpeg") << region << 100;
    // A width of 800 without a height is ignored, and the picture keeps the full 1000 by 800.
    QTest::newRow("a size needs both sides")
        << QVariantMap{{"snapshotOriginalSize", false}, {"snapshotWidth", 800}} << "PNG" << QByteArray("png")
        << region << -1;
    QTest::newRow("a size of its own")
        << QVariantMap{{"snapshotOriginalSize", false}, {"snapshotWidth", 300}, {"snapshotHeight", 200}} << "PNG"
        << QByteArray("png") << QSize(300, 200) << -1;
}

void TestTopologyViewArea::snapshotFiles()
{
    QFETCH(QVariantMap, settings);
    QFETCH(QString, suffix);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(int, quality);

    QTemporaryDir folder;
    QSettings store;
    // Clears what an earlier row stored; a leftover format or size would otherwise change this
    // row's result.
    store.remove(QStringLiteral("SnapshotSettings"));
    store.beginGroup(QStringLiteral("SnapshotSettings"));
    store.setValue(QStringLiteral("snapshotFolder"), folder.path());
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        store.setValue(it.key(), it.value());
    store.endGroup();
    // The values are written out before the area is created and the snapshot taken.
    store.sync();

    Editor editor;
    editor.topology->setSceneSize(1000, 800);
    editor.topology->addEntity(1, Domain, QStringLiteral("web"), QPoint(100, 100));
    editor.content();
    // An empty item list with the whole scene region pictures the complete topology. The path of
    // the written file is returned, and no dialog has to be answered here.
    const QString path = editor.area->_displaySnapshotDialog(editor.area->scene(), editor.area->sceneRegion(), {});
    QVERIFY(!path.isEmpty());
    // Both sides go through QDir, so that two spellings of the same folder compare equal.
    QCOMPARE(QFileInfo(path).dir().absolutePath(), QDir(folder.path()).absolutePath());
    QVERIFY2(path.endsWith(QLatin1Char('.') + suffix), qPrintable(path));
    QImageReader reader(path);
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.size(), size);
    // The quality is checked through the bytes: the scene is rendered again at the same size,
    // encoded in memory at the expected quality, and has to equal the file exactly.
    if (quality > 0) {
        // The same picture written at the expected quality gives the same file.
        const QPixmap picture = editor.area->renderScene(size.width(), size.height(), editor.area->scene(),
                                                         editor.area->sceneRegion(), {}, false);
        QByteArray expected;
        QBuffer buffer(&expected);
        // save() needs an open device; without this the expected bytes would stay empty.
        buffer.open(QIODevice::WriteOnly);
        picture.toImage().save(&buffer, "jpeg", quality);
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll() == expected);
    }
}

void TestTopologyViewArea::snapshotsWithinOneSecond()
{
    QTemporaryDir folder;
    QSettings store;
    // Removes the formats and sizes left by snapshotFiles(), so that the defaults apply.
    store.remove(QStringLiteral("SnapshotSettings"));
    store.setValue(QStringLiteral("SnapshotSettings/snapshotFolder"), folder.path());
    store.sync();

    Editor editor;
    editor.topology->addEntity(1, Domain, QStringLiteral("web"), QPoint(100, 100));
    editor.content();
    QStringList paths;
    // Three snapshots in direct succession, fast enough that names built from the time in seconds
    // would collide.
    for (int i = 0; i < 3; ++i)
        paths << editor.area->_displaySnapshotDialog(editor.area->scene(), editor.area->sceneRegion(), {});
    // Within one second the names differ; no file is written over.
    QCOMPARE(QSet<QString>(paths.cbegin(), paths.cend()).size(), 3);
    // Counts the files as well as the names: three distinct paths would not help if one of the
    // files were missing.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 3);

    // Nothing selected: nothing to picture.
    MessageRecorder::clear();
    editor.area->scene()->clearSelection();
    editor.area->snapshotSelection();
    QCOMPARE(MessageRecorder::messages().last().text, QStringLiteral("Could not save the snapshot"));
    // The refused snapshot left no file behind, not even an empty one.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 3);
}

void TestTopologyViewArea::thumbnailIsASmallPng()
{
    Editor editor;
    editor.topology->addEntity(1, Domain, QStringLiteral("web"), QPoint(100, 100));
    editor.content();
    // Selected beforehand, because rendering without selection marks could be done by clearing the
    // selection, which would then have to be restored.
    editor.item(1)->setSelected(true);
    QImage picture;
    // Naming the format makes the load fail if the bytes are something other than a PNG.
    QVERIFY(picture.loadFromData(editor.area->thumbnail(), "png"));
    QCOMPARE(picture.size(), QSize(225, 140));
    // Rendering leaves the selection as it was.
    QVERIFY(editor.item(1)->isSelected());
}

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// generated meta-object code, required here because the Q_OBJECT class is declared in a source
// file and not in a header.
QTEST_MAIN(TestTopologyViewArea)
#include "tst_topologyviewarea.moc"
