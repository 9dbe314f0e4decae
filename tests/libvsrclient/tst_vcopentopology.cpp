// An open topology against the local master: the seeded "Web lab" is opened
// through the session's topology manager, then its first load, its content
// load (entities, links, wires with their layouts and end names), the
// platform's pushes (real ones from requests, and fired ones), the editor's
// requests (wire creation, plug and unplug, removal, entry update, layout and
// background) and unloading the content while answers are outstanding.
#include <ClientTestSupport.h>
#include <ImageFiles.h>
#include <LoggedInClient.h>
#include <LoopbackFramework.h>
#include <MasterControl.h>
#include <MessageRecorder.h>

#include <libvsrclient/FileTransferClient.h>
#include <libvsrclient/PrivateSessionAccessor.h>
#include <libvsrclient/Session.h>
#include <libvsrclient/Topology.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/TopologyManager.h>
#include <libvsrclient/WireEntry.h>
#include <libvsrclient/entity/Entity.h>
#include <libvsrclient/entity/SwitchEntity.h>
#include <libvsrclient/entity/WireEntity.h>

#include <common/master.h>
#include <common/topologymanager.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace VsrClient;

namespace
{

const int Wait = 20000;

} // namespace

class tst_VcOpenTopology : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    LoggedInClient _client;
    MasterControl _control;
    Vsr::MasterPrx _master;
    Vsr::TopologyPrx _topologyPrx;
    std::string _identity;
    QObject _wrapper;
    Topology* _topology = nullptr;

    QSharedPointer<Vsr::ProxyTopology> newProxy() const
    {
        return qtProxy<Vsr::ProxyTopology>(_topologyPrx, PrivateSessionAccessor::instance()->objectAdapter());
    }

    // Calls of that operation on the open topology since the last clearCalls().
    int calls(const std::string& operation) const
    {
        int count = 0;
        for (const LocalMasterControl::CallRecord& call : _control->calls()) {
            if (call.identity == _identity && call.operation == operation)
                ++count;
        }
        return count;
    }

    qlonglong switchId() const
    {
        const QHash<qlonglong, GenericEntity*> entities = _topology->entities(false);
        for (auto it = entities.cbegin(); it != entities.cend(); ++it) {
            if (qobject_cast<SwitchEntity*>(it.value()))
                return it.key();
        }
        return -1;
    }

    static WireEntry* wireEntry(GenericEntity* wire) { return wire ? qobject_cast<WireEntry*>(wire->entry()) : nullptr; }

    // The plug string of the entity end recorded for that wire end.
    QString entityPlugOf(qlonglong wireId, int wirePort) const
    {
        for (const Vsr::TopologyLink& link : _topology->links(wireId)) {
            if (Topology::plugPort(link.wirePlug) == wirePort)
                return link.entityPlug;
        }
        return QStringLiteral("<none>");
    }

private slots:
    void initTestCase()
    {
        MessageRecorder::install();
        const QString failure = startWithControl(_framework, _client, _control);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        _master = _client.platformMaster();
        QVERIFY(_master);
        QVERIFY(Session::create(_client.helper, &_wrapper));
        _control->clearCalls();
    }

    void cleanup()
    {
        if (_control.proxy())
            _control->clearScripts();
    }

    void cleanupTestCase()
    {
        if (_topology)
            _topology->removeBackgroundCache();
        _client.logOut();
        _control.close();
        _framework.stop();
    }

    // The manager hands the topology over once its first load has read
    // what every user of an open topology needs; a second load() asks
    // nothing.
    void firstLoad()
    {
        QList<Topology*> opened;
        Session::instance()->topologyManager()->loadTopologyByUUID(WebLabUuid,
                                                                   [&opened](Topology* t) { opened << t; });
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, Wait);
        _topology = opened.first();
        QVERIFY(_topology);
        _topologyPrx = Vsr::TopologyPrx::uncheckedCast(_topology->proxy()->iceObjectProxy());
        QVERIFY(_topologyPrx);
        _identity = _topologyPrx->ice_getIdentity().name;
        QSignalSpy loaded(_topology, &Topology::loaded);
        QVERIFY(_topology->isLoaded());
        QVERIFY(calls("getACLs") >= 1);
        QVERIFY(calls("getBehaviorMap") >= 1);
        QVERIFY(!_topology->isContentLoaded());
        QCOMPARE(_topology->id(), qlonglong(_topologyPrx->getId()));
        QVERIFY(_topology->entry());
        QCOMPARE(_topology->uuid(), WebLabUuid);
        QCOMPARE(_topology->entry()->name(), QStringLiteral("Web lab"));
        QVERIFY(!_topology->isModified());
        const Vsr::TopologyLayout layout = _topology->layout();
        QCOMPARE(layout.width, 1000);
        QCOMPARE(layout.height, 700);
        QCOMPARE(layout.backgroundColor, QStringLiteral("#f4f6f8"));
        QVERIFY(!layout.hasBackgroundImage);
        QCOMPARE(_topology->connectedUsers(), QList<qlonglong>{ qlonglong(_client.helper->currentUser()->id) });
        QCOMPARE(_topology->entities(true).size(), 0);

        const int ids = calls("getId");
        _topology->load(newProxy());
        QTest::qWait(300);
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(calls("getId"), ids);
    }

    // Entities, then links, then wires: every object comes with its layout,
    // the wires with the names of their ends, and contentLoaded() after the
    // last layout answer.
    void contentLoad()
    {
        _control->clearCalls();
        QSignalSpy contentLoaded(_topology, &Topology::contentLoaded);
        _topology->loadContent();
        QVERIFY(contentLoaded.wait(Wait));
        QTest::qWait(200);
        QCOMPARE(contentLoaded.count(), 1);
        QVERIFY(_topology->isContentLoaded());
        QCOMPARE(calls("getEntities"), 1);
        QCOMPARE(calls("getEntityLayout"), 3);
        QCOMPARE(calls("getTopologyLinks"), 1);
        QCOMPARE(calls("getWireLayout"), 2);

        const QHash<qlonglong, GenericEntity*> entities = _topology->entities(false);
        const QHash<qlonglong, GenericEntity*> wires = _topology->wires();
        QCOMPARE(entities.size(), 3);
        QCOMPARE(wires.size(), 2);
        QCOMPARE(_topology->entities(true).size(), 5);
        for (auto it = entities.cbegin(); it != entities.cend(); ++it) {
            auto* entity = qobject_cast<Entity*>(it.value());
            QVERIFY(entity);
            QCOMPARE(entity->id(), it.key());
            QVERIFY(entity->layout());
            QCOMPARE(qlonglong(entity->layout()->id), it.key());
            QCOMPARE(entity->parent(), _topology);
        }
        const qlonglong switchEntity = switchId();
        QVERIFY(switchEntity >= 0);
        for (auto it = wires.cbegin(); it != wires.cend(); ++it) {
            auto* wire = qobject_cast<WireEntity*>(it.value());
            QVERIFY(wire);
            QVERIFY(wire->layout());
            QVERIFY(_topology->entity(it.key()) == nullptr);
            QCOMPARE(_topology->links(it.key()).size(), 2);
            // Each seeded wire joins a machine's port 0 to a switch port.
            const QString from = entityPlugOf(it.key(), 0);
            const QString to = entityPlugOf(it.key(), 1);
            QCOMPARE(Topology::plugPort(from), 0);
            QCOMPARE(Topology::plugId(to), switchEntity);
            GenericEntity* machine = _topology->entity(Topology::plugId(from));
            QVERIFY(machine);
            QCOMPARE(wireEntry(wire)->fromEndName(), machine->name() + QStringLiteral(":0"));
            QCOMPARE(wireEntry(wire)->toEndName(),
                     QStringLiteral("%1:%2").arg(entities.value(switchEntity)->name()).arg(Topology::plugPort(to)));
        }
    }

    // Unplugging an end and plugging it back: the callback gets the link,
    // the pushes update the links and the wire's end name.
    void unplugAndPlug()
    {
        const qlonglong wireId = _topology->wires().keys().first();
        GenericEntity* wire = _topology->wires().value(wireId);
        const QString from = entityPlugOf(wireId, 0);
        const qlonglong machineId = Topology::plugId(from);
        const QString endName = wireEntry(wire)->fromEndName();
        QVERIFY(!endName.isEmpty());

        QSignalSpy unplugged(_topology, &Topology::entityUnplugged);
        QList<Vsr::TopologyLink> answers;
        auto collect = [&answers](const Vsr::TopologyLink& link) { answers << link; };
        _topology->unplugEntity(machineId, 0, wireId, 0, this, collect);
        QVERIFY(unplugged.wait(Wait));
        QCOMPARE(unplugged.first(), (QList<QVariant>{ machineId, wireId, 0 }));
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, Wait);
        QCOMPARE(answers.first().entityPlug, from);
        QCOMPARE(answers.first().wirePlug, Topology::plugString(wireId, 0));
        QCOMPARE(entityPlugOf(wireId, 0), QString());
        QCOMPARE(_topology->links(wireId).size(), 2);
        QCOMPARE(wireEntry(wire)->fromEndName(), QString());

        // A refused request calls nothing back: a wire has no port 5.
        _topology->plugEntity(machineId, 0, wireId, 5, this, collect);

        QSignalSpy plugged(_topology, &Topology::entityPlugged);
        _topology->plugEntity(machineId, 0, wireId, 0, this, collect);
        QVERIFY(plugged.wait(Wait));
        QCOMPARE(plugged.first(), (QList<QVariant>{ machineId, wireId }));
        QCOMPARE(entityPlugOf(wireId, 0), from);
        QCOMPARE(wireEntry(wire)->fromEndName(), endName);
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 2, Wait);
        QCOMPARE(answers.last().entityPlug, from);
    }

    // A wire created with one end on a free switch port arrives through the
    // platform's push with its layout; removing it goes the same way. A
    // refused removal only logs.
    void createAndRemoveWire()
    {
        const qlonglong switchEntity = switchId();
        QSignalSpy created(_topology, &Topology::wireCreated);
        Vsr::WireLayoutPtr layout = new Vsr::WireLayout;
        layout->x1 = 10;
        _topology->createWire(layout, Topology::plugString(switchEntity, 5), QString());
        QVERIFY(created.wait(Wait));
        auto* wire = created.first().value(0).value<WireEntity*>();
        QVERIFY(wire);
        QCOMPARE(_topology->wires().value(wire->id()), wire);
        QVERIFY(wire->layout());
        QCOMPARE(wire->layout()->x1, 10);
        QTRY_COMPARE_WITH_TIMEOUT(entityPlugOf(wire->id(), 0), Topology::plugString(switchEntity, 5), Wait);
        QCOMPARE(entityPlugOf(wire->id(), 1), QString());

        MessageRecorder::clear();
        _control->scriptResult(_identity, "removeEntity", _control.marshalled(false));
        _topology->removeWire(wire->id());
        QTRY_VERIFY_WITH_TIMEOUT(logged(QtCriticalMsg, QStringLiteral("Unable to remove wire %1").arg(wire->id())),
                                 Wait);
        QCOMPARE(_topology->wires().size(), 3);

        const qlonglong wireId = wire->id();
        QPointer<WireEntity> guarded(wire);
        QSignalSpy removed(_topology, &Topology::wireRemoved);
        wire->remove();
        QVERIFY(removed.wait(Wait));
        QCOMPARE(removed.first().value(0).toLongLong(), wireId);
        QVERIFY(!guarded);
        QVERIFY(!_topology->wires().contains(wireId));
        QVERIFY(_topology->links(wireId).isEmpty());
    }

    // An entity created from a catalog entry arrives through the platform's
    // push with its layout; a moved layout comes back to the entity; the
    // removal is announced while the object still exists, then it goes.
    void createMoveAndRemoveEntity()
    {
        const Vsr::EntityEntryPtr debian = seededEntry(_master, DebianWebUuid);
        QVERIFY(debian);
        QSignalSpy created(_topology, &Topology::entityCreated);
        Vsr::EntityLayoutPtr layout = new Vsr::EntityLayout;
        layout->x = 40;
        layout->y = 60;
        _topology->createEntityFromEntryId(debian->id, layout, Vsr::TopologyLinkList());
        QVERIFY(created.wait(Wait));
        auto* entity = created.first().value(0).value<Entity*>();
        QVERIFY(entity);
        QCOMPARE(_topology->entity(entity->id()), entity);
        QCOMPARE(entity->entryId(), qlonglong(debian->id));
        QVERIFY(entity->layout());
        QCOMPARE(entity->layout()->x, 40);

        QSignalSpy moved(entity, &Entity::layoutChanged);
        Vsr::EntityLayoutPtr copy = Vsr::EntityLayoutPtr::dynamicCast(entity->layout()->ice_clone());
        copy->x = 300;
        _topology->updateEntityLayout(copy);
        QVERIFY(moved.wait(Wait));
        QCOMPARE(entity->layout()->x, 300);

        const qlonglong id = entity->id();
        QPointer<Entity> guarded(entity);
        bool aliveWhenAnnounced = false;
        connect(_topology, &Topology::entityRemoved, this,
                [&](qlonglong removedId) { aliveWhenAnnounced = removedId == id && guarded; });
        QSignalSpy removed(_topology, &Topology::entityRemoved);
        entity->remove();
        QVERIFY(removed.wait(Wait));
        QVERIFY(aliveWhenAnnounced);
        QVERIFY(!guarded);
        QVERIFY(!_topology->entity(id));
        QCOMPARE(_topology->entities(false).size(), 3);
        disconnect(_topology, &Topology::entityRemoved, this, nullptr);
    }

    // A wire whose end names an entity the topology has not registered yet
    // waits for it and is built once the entity is in; a waiting wire that
    // is removed meanwhile is never built. The new entity's layout answer is
    // held back so that the wire's push comes first.
    void wireWaitsForItsEntity_data()
    {
        QTest::addColumn<bool>("removeWireFirst");
        QTest::newRow("built after its entity") << false;
        QTest::newRow("removed while waiting") << true;
    }

    void wireWaitsForItsEntity()
    {
        QFETCH(bool, removeWireFirst);
        const Vsr::EntityEntryPtr debian = seededEntry(_master, DebianWebUuid);
        QVERIFY(debian);
        _control->scriptDelay(_identity, "getEntityLayout", 2000);
        QSignalSpy entityCreated(_topology, &Topology::entityCreated);
        QSignalSpy wireCreated(_topology, &Topology::wireCreated);
        const Vsr::EntityTopologyLinkStruct entity =
            _topologyPrx->createEntityFromEntryId(debian->id, new Vsr::EntityLayout, Vsr::TopologyLinkList());
        QVERIFY(entity.entity);
        const qlonglong entityId = entity.entity->getId();
        Vsr::TopologyLinkList links;
        Vsr::TopologyLink from;
        from.entityPlug = Topology::plugString(entityId, 0);
        from.wirePlug = Topology::plugString(-1, 0);
        Vsr::TopologyLink to;
        to.wirePlug = Topology::plugString(-1, 1);
        links << from << to;
        const Vsr::EntityTopologyLinkStruct wire =
            _topologyPrx->createEntityFromEntry(new Vsr::WireEntry, new Vsr::WireLayout, links);
        QVERIFY(wire.entity);
        const qlonglong wireId = wire.entity->getId();

        QTRY_COMPARE_WITH_TIMEOUT(_topology->links(wireId).size(), 2, Wait);
        QVERIFY(!_topology->entity(entityId));
        QVERIFY(!_topology->wires().contains(wireId));
        if (removeWireFirst) {
            QVERIFY(_topologyPrx->removeEntity(wireId));
            QTRY_VERIFY_WITH_TIMEOUT(_topology->links(wireId).isEmpty(), Wait);
        }
        QVERIFY(entityCreated.wait(Wait));
        QCOMPARE(entityCreated.first().value(0).value<Entity*>()->id(), entityId);
        if (removeWireFirst) {
            QTest::qWait(1000);
            QCOMPARE(wireCreated.count(), 0);
            QVERIFY(!_topology->wires().contains(wireId));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(wireCreated.count(), 1, Wait);
            auto* built = wireCreated.first().value(0).value<WireEntity*>();
            QCOMPARE(built->id(), wireId);
            QCOMPARE(_topology->wires().value(wireId), built);
            QCOMPARE(wireEntry(built)->fromEndName(), _topology->entity(entityId)->name() + QStringLiteral(":0"));
            QSignalSpy wireRemoved(_topology, &Topology::wireRemoved);
            QVERIFY(_topologyPrx->removeEntity(wireId));
            QVERIFY(wireRemoved.wait(Wait));
        }
        QSignalSpy entityRemoved(_topology, &Topology::entityRemoved);
        QVERIFY(_topologyPrx->removeEntity(entityId));
        QVERIFY(entityRemoved.wait(Wait));
        QCOMPARE(_topology->entities(false).size(), 3);
        QCOMPARE(_topology->wires().size(), 2);
    }

    // Pushes fired through the test control: the modified flag (a repeated
    // value is silent) and an entity layout of an unknown entity.
    void firedPushes()
    {
        QSignalSpy changed(_topology, &Topology::topologyChanged);
        const bool current = _topology->isModified();
        auto fire = [&](bool value) {
            _control->fireSignal(_identity, "modified(QString,bool)",
                                 { MasterControl::argument(WebLabUuid), MasterControl::argument(value) });
        };
        QVERIFY(fireUntilHeard([&] { fire(!current); }, changed));
        QCOMPARE(_topology->isModified(), !current);
        const int heard = changed.count();
        fire(!current);
        QTest::qWait(500);
        QCOMPARE(changed.count(), heard);
        fire(current);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), heard + 1, Wait);
        QCOMPARE(_topology->isModified(), current);

        // A fetched layout holds new layout objects, hence differs.
        QSignalSpy layout(_topology, &Topology::topologyLayoutChanged);
        _control->fireSignal(_identity, "layoutChanged()", {});
        QVERIFY(layout.wait(Wait));
        QCOMPARE(_topology->layout().entityLayouts.size(), 3);
    }

    // The edited entry goes out as it is when its access lists are the
    // topology's; the platform's entry push swaps the new value into the
    // same entry object. Other access lists go first, and a refusal stops
    // there.
    void updateEntry()
    {
        TopologyEntry* entry = _topology->entry();
        QSignalSpy changed(_topology, &Topology::topologyChanged);
        TopologyEntry* edited = entry->clone(this);
        QVERIFY(edited->changeName(QStringLiteral("Web lab 2")));
        _control->clearCalls();
        _topology->updateEntry(edited);
        QTRY_COMPARE_WITH_TIMEOUT(entry->name(), QStringLiteral("Web lab 2"), Wait);
        QCOMPARE(_topology->entry(), entry);
        QVERIFY(changed.count() >= 1);
        QCOMPARE(calls("setACLs"), 0);
        QCOMPARE(calls("updateEntry"), 1);

        QList<Korrin::AccessControlList> acls = edited->acls();
        Korrin::AccessControlList extra;
        extra.target = QStringLiteral("topology");
        extra.subject = QStringLiteral("nobody");
        acls.append(extra);
        edited->setAcls(acls);
        MessageRecorder::clear();
        _control->clearCalls();
        _control->scriptResult(_identity, "setACLs", _control.marshalled(false));
        _topology->updateEntry(edited);
        QTRY_VERIFY_WITH_TIMEOUT(
            logged(QtCriticalMsg, QStringLiteral("Unable to update 'Web lab 2' access control policies.")), Wait);
        QCOMPARE(calls("setACLs"), 1);
        QCOMPARE(calls("updateEntry"), 0);
        delete edited;
    }

    // The layout follows the minimum size; equal values send nothing. A
    // background image goes up, comes back into the user's cache folder
    // under the topology's UUID, and goes when the image is dropped.
    void layoutAndBackground()
    {
        QSignalSpy options(_topology, &Topology::topologyLayoutOptionsChanged);
        _topology->setMinimumSize(800, 600);
        _topology->setLayout(500, 900, QStringLiteral("#102030"), false);
        QVERIFY(options.wait(Wait));
        QCOMPARE(_topology->layout().width, 800);
        QCOMPARE(_topology->layout().height, 900);
        QCOMPARE(_topology->layout().backgroundColor, QStringLiteral("#102030"));

        _control->clearCalls();
        _topology->resize(700, 900);
        _topology->setBackgroundColor(QStringLiteral("#102030"));
        QTest::qWait(300);
        QCOMPARE(calls("setLayoutOptions"), 0);

        const QString cache = _topology->backgroundCachePath();
        QCOMPARE(cache, FileTransferClient::transferBasePath() + WebLabUuid + QStringLiteral("/background.data"));
        QTemporaryDir dir;
        const QString image = dir.filePath(QStringLiteral("background.png"));
        const QByteArray bytes = ImageFiles::png(20, 10);
        QVERIFY(ImageFiles::write(image, bytes));
        options.clear();
        _topology->uploadBackground(image);
        QVERIFY(options.wait(Wait));
        QVERIFY(_topology->layout().hasBackgroundImage);
        QFile cached(cache);
        QVERIFY(cached.open(QIODevice::ReadOnly));
        QCOMPARE(cached.readAll(), bytes);
        cached.close();
        QCOMPARE(QFile::permissions(FileTransferClient::transferBasePath())
                     & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());

        options.clear();
        _topology->setLayout(800, 900, QStringLiteral("#102030"), false);
        QVERIFY(!QFile::exists(cache));
        QVERIFY(options.wait(Wait));
        QVERIFY(!_topology->layout().hasBackgroundImage);
    }

    // A second client object of the same topology, whose entry names a
    // UUID that is not one: it gets no cache path and downloads nothing.
    void cacheNeedsPlainUuid()
    {
        Vsr::TopologyEntryPtr entry = _topologyPrx->getEntry();
        entry->uuid = QStringLiteral("../../escape");
        _control->scriptResult(_identity, "getEntry", _control.marshalled(entry));
        Topology other;
        QSignalSpy loaded(&other, &Topology::loaded);
        other.load(newProxy());
        QVERIFY(loaded.wait(Wait));
        QCOMPARE(other.uuid(), QStringLiteral("../../escape"));
        QCOMPARE(other.backgroundCachePath(), QString());
        QSignalSpy failed(&other, &Topology::backgroundDownloadFailed);
        other.downloadBackground();
        QVERIFY(failed.wait(Wait));
    }

    // unloadContent waits for the answers still outstanding, then drops
    // every live object; a new content load builds them again.
    void unloadWithAnswersOutstanding()
    {
        QPointer<GenericEntity> someEntity = _topology->entities(false).values().first();
        _topology->unloadContent();
        QVERIFY(!someEntity);
        QVERIFY(_topology->entities(true).isEmpty());
        QVERIFY(_topology->linkMap().isEmpty());
        QVERIFY(!_topology->isContentLoaded());

        _control->clearCalls();
        _control->scriptDelay(_identity, "getWireLayout", 1500);
        QSignalSpy contentLoaded(_topology, &Topology::contentLoaded);
        _topology->loadContent();
        // Once the entities are in, the wires are being built: unload then.
        QTRY_VERIFY_WITH_TIMEOUT(_topology->entities(false).size() == 3, Wait);
        QCOMPARE(contentLoaded.count(), 0);
        _topology->unloadContent();
        // The delayed answers arrived during the wait, which let the content
        // load finish before everything went.
        QCOMPARE(calls("getWireLayout"), 2);
        QCOMPARE(contentLoaded.count(), 1);
        QVERIFY(!_topology->isContentLoaded());
        QVERIFY(_topology->entities(true).isEmpty());
        QVERIFY(_topology->findChildren<GenericEntity*>().isEmpty());
        contentLoaded.clear();

        _control->clearScripts();
        _topology->loadContent();
        QVERIFY(contentLoaded.wait(Wait));
        QCOMPARE(_topology->entities(false).size(), 3);
        QCOMPARE(_topology->wires().size(), 2);
    }

    // A part of the content that cannot load counts as answered: the
    // topology reports the failure, then the content that did load, and an
    // unload finds nothing to wait for.
    void contentWithAFailedPart_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<int>("entities");
        QTest::addColumn<int>("wires");
        QTest::newRow("an entity's first request") << "entity" << 2 << 2;
        QTest::newRow("a wire's layout") << "getWireLayout" << 3 << 1;
        QTest::newRow("an entity's layout") << "getEntityLayout" << 2 << 2;
        QTest::newRow("the entity list") << "getEntities" << 0 << 2;
    }

    void contentWithAFailedPart()
    {
        QFETCH(QString, part);
        QFETCH(int, entities);
        QFETCH(int, wires);
        _topology->unloadContent();
        if (part == QLatin1String("entity")) {
            const Vsr::LongEntityMap all = _topologyPrx->getEntities();
            QVERIFY(!all.isEmpty());
            const std::string entityIdentity = all.first()->ice_getIdentity().name;
            _control->scriptException(entityIdentity, "getFlags", "::Vsr::VsrError", "unreadable");
        } else {
            _control->scriptException(_identity, part.toStdString(), "::Vsr::VsrError", "unreadable");
        }
        QSignalSpy failed(_topology, &Topology::contentLoadFailed);
        QSignalSpy contentLoaded(_topology, &Topology::contentLoaded);
        QList<int> order;
        connect(_topology, &Topology::contentLoadFailed, &_wrapper, [&order] { order << 1; });
        connect(_topology, &Topology::contentLoaded, &_wrapper, [&order] { order << 2; });
        _topology->loadContent();
        QVERIFY(contentLoaded.wait(Wait));
        disconnect(_topology, nullptr, &_wrapper, nullptr);
        QCOMPARE(order, (QList<int>{ 1, 2 }));
        QCOMPARE(failed.count(), 1);
        QVERIFY(!failed.first().first().toString().isEmpty());
        QVERIFY(_topology->isContentLoaded());
        QCOMPARE(_topology->entities(false).size(), entities);
        QCOMPARE(_topology->wires().size(), wires);

        // Nothing is outstanding: the unload ends at once, and the next
        // load is whole again.
        _topology->unloadContent();
        QVERIFY(_topology->findChildren<GenericEntity*>().isEmpty());
        _control->clearScripts();
        failed.clear();
        _topology->loadContent();
        QVERIFY(contentLoaded.wait(Wait));
        QCOMPARE(failed.count(), 0);
        QCOMPARE(_topology->entities(false).size(), 3);
        QCOMPARE(_topology->wires().size(), 2);
    }

    // The entities' entries are fetched without blocking, all at once; the
    // live objects are still made in ascending entity id, whichever answer
    // comes first. A failed fetch makes no object and is reported as a
    // failed part, without holding up the other entities or the unload.
    void entitiesMadeInIdOrder()
    {
        _topology->unloadContent();
        const Vsr::LongEntityMap entities = _topologyPrx->getEntities();
        QCOMPARE(entities.size(), 3);
        const std::string first = entities.first()->ice_getIdentity().name;
        const std::string middle = (entities.cbegin() + 1).value()->ice_getIdentity().name;
        QList<qlonglong> ascending;
        for (Ice::Long id : entities.keys())
            ascending.append(id);
        const auto madeIds = [this] {
            QList<qlonglong> ids;
            for (Entity* entity : _topology->findChildren<Entity*>(QString(), Qt::FindDirectChildrenOnly))
                ids.append(entity->id());
            return ids;
        };

        _control->scriptDelay(first, "getEntry", 800);
        QSignalSpy contentLoaded(_topology, &Topology::contentLoaded);
        _topology->loadContent();
        QVERIFY(contentLoaded.wait(Wait));
        QCOMPARE(madeIds(), ascending);
        QCOMPARE(_topology->entities(false).size(), 3);
        _topology->unloadContent();
        contentLoaded.clear();

        // The first entity answers last, the middle one fails.
        _control->scriptDelay(first, "getEntry", 400);
        _control->scriptException(middle, "getEntry", "::Vsr::VsrError", "refused by the test");
        QSignalSpy failed(_topology, &Topology::contentLoadFailed);
        _topology->loadContent();
        QVERIFY(contentLoaded.wait(Wait));
        QCOMPARE(failed.count(), 1);
        QVERIFY(failed.first().first().toString().startsWith(QStringLiteral("Unable to fetch the entry of an entity: ")));
        QCOMPARE(madeIds(), (QList<qlonglong>{ ascending.first(), ascending.last() }));
        QCOMPARE(_topology->entities(false).size(), 2);
        _topology->unloadContent();
        QVERIFY(_topology->findChildren<GenericEntity*>().isEmpty());

        // An entry the platform answers as null (one the user may not read)
        // is a failed part with a reason a user can read.
        _control->scriptResult(middle, "getEntry", _control.marshalled(Vsr::EntityEntryPtr()));
        failed.clear();
        contentLoaded.clear();
        _topology->loadContent();
        QVERIFY(contentLoaded.wait(Wait));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toString(),
                 QStringLiteral("Unable to fetch the entry of an entity: the platform sent none; you may not be "
                                "allowed to read it"));
        QCOMPARE(madeIds(), (QList<qlonglong>{ ascending.first(), ascending.last() }));
        _topology->unloadContent();

        _control->clearScripts();
        contentLoaded.clear();
        _topology->loadContent();
        QVERIFY(contentLoaded.wait(Wait));
        QCOMPARE(_topology->entities(false).size(), 3);
    }

    // The connection goes while the entities are being made: the requests
    // that can no longer start fail like failed answers, each entity left
    // is a failed part, and the content load still ends.
    void connectionLostWhileEntitiesAreMade()
    {
        LoggedInClient second;
        QVERIFY2(second.logIn(_framework), qPrintable(second.errorString));
        const Vsr::TopologyPrx secondPrx =
            Vsr::TopologyPrx::uncheckedCast(second.helper->communicator()->stringToProxy(_topologyPrx->ice_toString()));
        Topology other;
        QSignalSpy loaded(&other, &Topology::loaded);
        other.load(qtProxy<Vsr::ProxyTopology>(secondPrx, PrivateSessionAccessor::instance()->objectAdapter()));
        QVERIFY(loaded.wait(Wait));

        // The first entity's entry comes last: the others wait for it, and
        // the second client's communicator goes meanwhile.
        const Vsr::LongEntityMap entities = _topologyPrx->getEntities();
        const std::string first = entities.first()->ice_getIdentity().name;
        _control->scriptDelay(first, "getEntry", 1500);
        _control->clearCalls();
        QSignalSpy failed(&other, &Topology::contentLoadFailed);
        QSignalSpy contentLoaded(&other, &Topology::contentLoaded);
        other.loadContent();
        QTRY_VERIFY_WITH_TIMEOUT(
            [this] {
                int entries = 0;
                for (const LocalMasterControl::CallRecord& call : _control->calls())
                    entries += call.operation == "getEntry" && call.identity != _identity ? 1 : 0;
                return entries;
            }() == 3,
            Wait);
        QTest::qWait(300);
        second.logOut();
        QVERIFY(contentLoaded.wait(Wait));
        QVERIFY(failed.count() >= 1);
        QCOMPARE(other.entities(false).size(), 0);
        other.unloadContent();
        QVERIFY(other.findChildren<GenericEntity*>().isEmpty());
    }
};

QTEST_MAIN(tst_VcOpenTopology)
#include "tst_vcopentopology.moc"
