// The editor end to end against the local master through the router:
// "Web lab" is opened in a view area, a catalog entry is dragged in, two
// entities are wired through the plug selector, an entity is moved, the
// topology is saved, unloaded and opened again, and the layout, the wire and
// its plugs come back; clicking entities without moving them changes nothing
// on the platform. Refused creations are reported. A picture of the
// editor is kept beside the test as web-lab.png.
#include <CapronaSession.h>
#include <CatalogDragRecord.h>
#include <ClientTestSupport.h>
#include <EntityGraphics.h>
#include <LoggedInClient.h>
#include <LoopbackFramework.h>
#include <MasterControl.h>
#include <MessageRecorder.h>
#include <ModalAnswer.h>
#include <TopologyScene.h>
#include <TopologyView.h>
#include <TopologyViewArea.h>
#include <WireGraphics.h>
#include <WirePlugSelector.h>

#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/Session.h>
#include <libvsrclient/Topology.h>
#include <libvsrclient/TopologyManager.h>
#include <libvsrclient/entity/Entity.h>
#include <libvsrclient/entity/WireEntity.h>

#include <EntityInfosGraphics.h>

#include <korrin/SessionHelper.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include <memory>

using Cpn::CapronaSession;
using Cpn::TopologyViewArea;

namespace
{

const int Wait = 30000;
// The seeded entries in no topology: an entry with a live entity is locked
// and cannot be dropped again.
const QString TemplateUuid = QStringLiteral("6f1c2a10-0000-4000-8000-000000000009");
const QString TemplateName = QStringLiteral("debian-template");
const QString SwitchName = QStringLiteral("core-switch");

// Where the entities of Web lab are, by name, and its wires' ends.
struct Snapshot
{
    QMap<QString, QPoint> positions;
    QSet<QString> wires;

    bool operator==(const Snapshot& other) const { return positions == other.positions && wires == other.wires; }
};

} // namespace

class tst_EditorE2e : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    LoggedInClient _client;
    MasterControl _control;
    QObject _mainWindow;
    VsrClient::Topology* _topology = nullptr;
    std::unique_ptr<TopologyViewArea> _area;

    VsrClient::EntityEntryCatalog* catalog() const { return CapronaSession::instance()->entityEntryCatalog(); }

    bool openArea()
    {
        _area.reset(new TopologyViewArea(_topology, nullptr));
        _area->resize(1000, 700);
        _area->show();
        if (!QTest::qWaitForWindowExposed(_area.get()))
            return false;
        return QTest::qWaitFor([this] { return _area->entityItems().size() == _topology->entities(false).size()
                                               && _topology->isContentLoaded(); },
                               Wait);
    }

    void closeArea()
    {
        TopologyViewArea* area = _area.release();
        QPointer<TopologyViewArea> guard(area);
        area->closeArea();
        QTRY_VERIFY(!guard);
    }

    // A new wire entry in the catalog, once the catalog holds it.
    VsrClient::EntityEntry* addWireEntry(const QString& name)
    {
        Vsr::WireEntryPtr entry = new Vsr::WireEntry;
        entry->name = name;
        catalog()->addEntry(entry);
        VsrClient::EntityEntry* added = nullptr;
        const bool arrived = QTest::qWaitFor(
            [&] {
                const QHash<qlonglong, VsrClient::EntityEntry*> entries = catalog()->allEntityEntries();
                for (VsrClient::EntityEntry* candidate : entries) {
                    if (candidate->name() == name)
                        added = candidate;
                }
                return added != nullptr;
            },
            Wait);
        return arrived ? added : nullptr;
    }

    Cpn::EntityGraphics* itemNamed(const QString& name) const
    {
        const QHash<qlonglong, Cpn::EntityGraphics*> items = _area->entityItems();
        for (Cpn::EntityGraphics* item : items) {
            if (item->entity() && item->entity()->name() == name)
                return item;
        }
        return nullptr;
    }

    QPoint viewPoint(const QPointF& scenePoint) const { return _area->view()->mapFromScene(scenePoint); }
    QPoint centreOf(Cpn::EntityGraphics* item) const { return viewPoint(item->sceneBoundingRect().center()); }

    Snapshot snapshot() const
    {
        Snapshot state;
        const QHash<qlonglong, VsrClient::GenericEntity*> entities = _topology->entities(false);
        for (VsrClient::GenericEntity* generic : entities) {
            auto* entity = qobject_cast<VsrClient::Entity*>(generic);
            state.positions.insert(entity->name(), QPoint(entity->layout()->x, entity->layout()->y));
        }
        const QHash<qlonglong, Cpn::WireGraphics*> wires = _area->wireItems();
        for (Cpn::WireGraphics* wire : wires) {
            const auto end = [](Cpn::EntityGraphics* item, qlonglong port) {
                return item ? QStringLiteral("%1:%2").arg(item->entity()->name()).arg(port) : QStringLiteral("-");
            };
            state.wires.insert(end(wire->fromItem(), wire->fromPort()) + QStringLiteral(" - ")
                               + end(wire->toItem(), wire->toPort()));
        }
        return state;
    }

    void drop(qlonglong entryId, const QPointF& scenePoint)
    {
        Cpn::CatalogDragRecord record;
        record.kind = 3;
        record.id = entryId;
        record.flag = true;
        QMimeData data;
        data.setData(Cpn::MIME_CATALOG_ENTRY, Cpn::CatalogDragRecord::encode({record}));
        // Delivered as the drag manager does: to the widget that took the drag.
        QDragEnterEvent enter(viewPoint(scenePoint), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(_area->view()->viewport(), &enter);
        QDropEvent event(viewPoint(scenePoint), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(_area->view()->viewport(), &event);
    }

private slots:
    void initTestCase()
    {
        MessageRecorder::install();
        const QString failure = startWithControl(_framework, _client, _control);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QSharedPointer<Korrin::SessionHelper> helper;
        helper.swap(_client.helper);
        QVERIFY(CapronaSession::create(helper, &_mainWindow));

        QList<VsrClient::Topology*> opened;
        CapronaSession::instance()->topologyManager()->loadTopologyByUUID(
            WebLabUuid, [&opened](VsrClient::Topology* topology) { opened << topology; });
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, Wait);
        _topology = opened.first();
        QVERIFY(_topology);
    }

    void cleanupTestCase()
    {
        _area.reset();
        if (CapronaSession* session = CapronaSession::instance())
            session->disconnect();
        QTRY_VERIFY_WITH_TIMEOUT(CapronaSession::instance() == nullptr, Wait);
        _control.close();
        _framework.stop();
    }

    // Clicking entities selects them and changes nothing: no layout is
    // sent, and the freshly opened topology is not marked modified, although
    // the editor places the wire ends itself.
    void clickWithoutMoving()
    {
        QVERIFY(openArea());
        QVERIFY(!_topology->isModified());
        const std::string identity =
            Vsr::TopologyPrx::uncheckedCast(_topology->proxy()->iceObjectProxy())->ice_getIdentity().name;
        _control->clearCalls();
        QWidget* viewport = _area->view()->viewport();
        for (Cpn::EntityGraphics* item : _area->entityItems()) {
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, centreOf(item));
            QVERIFY(item->isSelected());
        }
        // A layout sent by a click would have reached the platform by the
        // time this later request is answered.
        QVERIFY(!Vsr::TopologyPrx::uncheckedCast(_topology->proxy()->iceObjectProxy())->isModified());
        QTest::qWait(500);
        QCOMPARE(_control.callCount(identity, "updateEntityLayout"), 0);
        QCOMPARE(_control.callCount(identity, "updateWireLayout"), 0);
        QVERIFY(!_topology->isModified());
        _area->scene()->clearSelection();
    }

    void editSaveAndReopen()
    {
        if (!_area)
            QVERIFY(openArea());
        QCOMPARE(_area->entityItems().size(), 3);
        QCOMPARE(_area->wireItems().size(), 2);

        // Drag the unused template from the catalog: without a template
        // choice, an entity is made of the template itself.
        VsrClient::EntityEntry* dropped = catalog()->entityEntryByUuid(TemplateUuid);
        QVERIFY(dropped);
        QVERIFY(!dropped->isLocked());
        QSignalSpy created(_area.get(), &TopologyViewArea::entityCreated);
        drop(dropped->id(), QPointF(800, 550));
        QVERIFY(_area->pendingEntryIds().contains(dropped->id()));
        QTRY_COMPARE_WITH_TIMEOUT(created.count(), 1, Wait);
        QVERIFY(_area->pendingEntryIds().isEmpty());
        QCOMPARE(_area->entityItems().size(), 4);
        auto* added = qobject_cast<VsrClient::Entity*>(created.first().first().value<VsrClient::GenericEntity*>());
        QVERIFY(added);
        Cpn::EntityGraphics* addedItem = _area->entityItems().value(added->id());
        QVERIFY(addedItem);

        // Draw a wire from it to the switch, choosing the switch's third
        // free plug in the selector.
        Cpn::EntityGraphics* switchItem = itemNamed(SwitchName);
        QVERIFY(switchItem);
        QVERIFY(!added->availablePlugs().isEmpty());
        const int firstFree = added->availablePlugs().firstKey();
        _area->setInsertMode(Cpn::TopologyView::DrawWire);
        int chosenPlug = -1;
        CpnTest::answerModal([&chosenPlug](QWidget* modal) {
            auto* selector = qobject_cast<Cpn::WirePlugSelector*>(modal);
            if (!selector)
                return false;
            auto* toBox = selector->findChild<QComboBox*>(QStringLiteral("toComboBox"));
            toBox->setCurrentIndex(2);
            chosenPlug = toBox->currentData().toInt();
            selector->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
            return true;
        });
        QWidget* viewport = _area->view()->viewport();
        const QPoint from = centreOf(addedItem);
        const QPoint to = centreOf(switchItem);
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 5; ++step) {
            const QPoint at = from + (to - from) * step / 5;
            QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
        QVERIFY(chosenPlug > 0);
        QTRY_COMPARE_WITH_TIMEOUT(_area->wireItems().size(), 3, Wait);
        _area->setInsertMode(Cpn::TopologyView::SelectAndMove);
        // Both ends plugged: the new entity's first free plug, the plug chosen
        // on the switch.
        const QString newWire = QStringLiteral("%1:%2 - %3:%4").arg(TemplateName).arg(firstFree).arg(SwitchName).arg(chosenPlug);
        QTRY_VERIFY_WITH_TIMEOUT(snapshot().wires.contains(newWire), Wait);

        // Move the web server; its layout and its wire's ends go to the
        // platform at release.
        Cpn::EntityGraphics* web = itemNamed(QStringLiteral("debian-web"));
        QVERIFY(web);
        const std::string identity =
            Vsr::TopologyPrx::uncheckedCast(_topology->proxy()->iceObjectProxy())->ice_getIdentity().name;
        _control->clearCalls();
        const QPoint grab = centreOf(web);
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, grab);
        for (int step = 1; step <= 8; ++step) {
            const QPoint at = grab + QPoint(step * 10, step * 5);
            QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, grab + QPoint(80, 40));
        const QPoint movedTo = web->pos().toPoint();
        QVERIFY(movedTo != QPoint(200, 150));
        auto* webEntity = web->entity();
        QTRY_COMPARE_WITH_TIMEOUT(QPoint(webEntity->layout()->x, webEntity->layout()->y), movedTo, Wait);
        QTRY_VERIFY_WITH_TIMEOUT(_control.callCount(identity, "updateWireLayout") >= 1, Wait);

        // The editor as the user sees it, kept beside the test.
        _area->scene()->clearSelection();
        QVERIFY(_area->grab().save(QStringLiteral("web-lab.png")));

        const Snapshot edited = snapshot();
        QCOMPARE(edited.positions.size(), 4);

        // Save, unload from the platform, open again.
        bool saved = false;
        QString saveError;
        CapronaSession::instance()->topologyManager()->saveTopology(
            _topology, nullptr,
            [&saved, &saveError](QString, bool result, QString error) {
                saved = result;
                saveError = error;
                if (!result)
                    saveError = error.isEmpty() ? QStringLiteral("refused") : error;
            },
            _area->thumbnail());
        QTRY_VERIFY_WITH_TIMEOUT(saved || !saveError.isEmpty(), Wait);
        QVERIFY2(saved, qPrintable(saveError));

        closeArea();
        VsrClient::TopologyManager* manager = CapronaSession::instance()->topologyManager();
        QSignalSpy unloaded(manager, &VsrClient::TopologyManager::topologyUnloaded);
        manager->unloadTopologyByUUID(WebLabUuid);
        QTRY_VERIFY_WITH_TIMEOUT(unloaded.count() >= 1 && !manager->topologyByUUID(WebLabUuid), Wait);
        QList<VsrClient::Topology*> opened;
        manager->loadTopologyByUUID(WebLabUuid, [&opened](VsrClient::Topology* topology) { opened << topology; });
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, Wait);
        _topology = opened.first();
        QVERIFY(_topology);
        QVERIFY(openArea());
        QTRY_COMPARE_WITH_TIMEOUT(_area->wireItems().size(), 3, Wait);
        const Snapshot reopened = snapshot();
        QCOMPARE(reopened.positions, edited.positions);
        QCOMPARE(reopened.wires, edited.wires);
    }

    void wireEntryDroppedNearTheEdges_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("x1");
        QTest::addColumn<int>("x2");
        QTest::newRow("left edge") << 50 << 0 << 150;
        QTest::newRow("right edge") << 950 << 850 << 1000;
    }

    void wireEntryDroppedNearTheEdges()
    {
        QFETCH(int, x);
        QFETCH(int, x1);
        QFETCH(int, x2);
        if (!_area)
            QVERIFY(openArea());
        VsrClient::EntityEntry* wireEntry = addWireEntry(QStringLiteral("patch cable at %1").arg(x));
        QVERIFY(wireEntry);
        QSignalSpy wires(_topology, &VsrClient::Topology::wireCreated);
        drop(wireEntry->id(), QPointF(x, 650));
        QTRY_COMPARE_WITH_TIMEOUT(wires.count(), 1, Wait);
        auto* wire = wires.first().first().value<VsrClient::WireEntity*>();
        QCOMPARE(wire->layout()->x1, x1);
        QCOMPARE(wire->layout()->x2, x2);
        QCOMPARE(wire->layout()->y1, 650);
        QCOMPARE(wire->layout()->y2, 650);
        QVERIFY(_area->wireItems().contains(wire->id()));
        // The wire is what the entry was dropped for: no longer waited for.
        QVERIFY(_area->pendingEntryIds().isEmpty());
    }

    // The label mode goes to the platform only for the entities that do not
    // have it yet.
    void labelModeOfTheSelection()
    {
        if (!_area)
            QVERIFY(openArea());
        const std::string identity =
            Vsr::TopologyPrx::uncheckedCast(_topology->proxy()->iceObjectProxy())->ice_getIdentity().name;
        Cpn::EntityGraphics* switchItem = itemNamed(SwitchName);
        QVERIFY(switchItem);
        VsrClient::Entity* entity = switchItem->entity();
        QCOMPARE(int(entity->layout()->labelMode), int(Vsr::LABELSHOW));
        _area->setSelectedEntity(switchItem->entityId());
        _control->clearCalls();
        _area->setSelectedLabelMode(Vsr::LABELSHOW);
        _area->setSelectedLabelMode(Vsr::LABELHIDE);
        QTRY_COMPARE_WITH_TIMEOUT(_control.callCount(identity, "updateEntityLayout"), 1, Wait);
        // The platform's answer hides the label.
        QTRY_VERIFY_WITH_TIMEOUT(!switchItem->infos()->isVisible(), Wait);
        QCOMPARE(int(entity->layout()->labelMode), int(Vsr::LABELHIDE));
    }

    // The platform says where the selected undefined entities go; they are
    // defined there.
    void defineByBehaviour()
    {
        if (!_area)
            QVERIFY(openArea());
        QList<VsrClient::GenericEntity*> undefined;
        for (VsrClient::GenericEntity* entity : _topology->entities(false)) {
            if (!entity->isDefined() && !entity->supportedNodes().isEmpty())
                undefined << entity;
        }
        QVERIFY(!undefined.isEmpty());
        _area->selectAll();
        _area->defineSelectedByBehavior(Vsr::BEHAVIOR1);
        for (VsrClient::GenericEntity* entity : qAsConst(undefined)) {
            QTRY_VERIFY_WITH_TIMEOUT(entity->isDefined(), Wait);
            // The node name is asked for once the status says defined.
            QTRY_VERIFY_WITH_TIMEOUT(entity->supportedNodes().contains(entity->nodeName()), Wait);
        }
    }

    // A creation the platform answers with nothing is reported, and the
    // entry is no longer waited for.
    void refusedCreations()
    {
        if (!_area)
            QVERIFY(openArea());
        const std::string identity =
            Vsr::TopologyPrx::uncheckedCast(_topology->proxy()->iceObjectProxy())->ice_getIdentity().name;
        VsrClient::EntityEntry* entry = addWireEntry(QStringLiteral("refused cable"));
        QVERIFY(entry);
        _control->scriptResult(identity, "createEntityFromEntryId",
                               _control.marshalled(Vsr::EntityTopologyLinkStruct()));
        MessageRecorder::clear();
        drop(entry->id(), QPointF(500, 600));
        const QString failed = QStringLiteral("Failed to create entity using entry with ID %1").arg(entry->id());
        QTRY_VERIFY_WITH_TIMEOUT(logged(QtCriticalMsg, failed), Wait);
        QVERIFY(_area->pendingEntryIds().isEmpty());

        _control->scriptException(identity, "createEntityFromEntry", "::Vsr::EntityError", "no wire today");
        _topology->createWire(new Vsr::WireLayout, QString(), VsrClient::Topology::plugString(3, 1));
        QTRY_VERIFY_WITH_TIMEOUT(logged(QtCriticalMsg, QStringLiteral("Failed to create wire from -1:-1 to 3:1")), Wait);
        _control->clearScripts();
    }
};

QTEST_MAIN(tst_EditorE2e)
#include "tst_editore2e.moc"
