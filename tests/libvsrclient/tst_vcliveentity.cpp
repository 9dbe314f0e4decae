// Live entities against the local platform master: an entity of the loaded
// "Web lab" built over its Qt proxy as the open topology builds it, its first
// load, its status pushes in index order, its entry pushes into the entry
// object, its life-cycle requests refused by the cached status or answered
// false, its plugs, its capture jobs and its remote display.
#include <ClientTestSupport.h>
#include <LoggedInClient.h>
#include <LoopbackFramework.h>
#include <MasterControl.h>
#include <MessageRecorder.h>

#include <libvsrclient/Capture.h>
#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/FileTransferClient.h>
#include <libvsrclient/Session.h>
#include <libvsrclient/SwitchEntry.h>
#include <libvsrclient/entity/Entity.h>

#include <common/EntityQPrx.h>
#include <common/StreamableMetaTypes.h>
#include <common/entity.h>
#include <common/master.h>
#include <common/topology.h>
#include <common/topologymanager.h>

#include <Ice/Ice.h>

#include <QFileInfo>
#include <QPointer>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QtTest>

using VsrClient::Capture;
using VsrClient::GenericEntity;
using VsrClient::Session;

namespace
{

const int Wait = 30000;

// A kind of entity as the open topology builds them: the generic entity
// with its layout, starting captures the way the kinds that capture do.
class LiveSwitch : public VsrClient::Entity
{
public:
    explicit LiveSwitch(QObject* parent = nullptr)
        : Entity(*new VsrClient::EntityPrivate, parent)
    {
    }

    void createCaptureJob(Vsr::CaptureJobOptions options) override
    {
        if (!capturing) {
            Entity::createCaptureJob(options);
            return;
        }
        d_ptr->proxy->begin_startCapture(options, this, &LiveSwitch::_createCaptureJobSlot, this,
                                         &LiveSwitch::_createCaptureJobFailedSlot);
    }

    // The console information the entity keeps.
    Vsr::RemoteDisplayInfo storedDisplay() const { return d_ptr->remoteDisplayInfo; }

    bool capturing = false;
};

Vsr::CaptureJobOptions captureOptions(int interfaceId)
{
    Vsr::CaptureJobOptions options;
    options.packetLimit = 0;
    options.timeLimit = 0;
    options.interfaces = Korrin::IntList{ interfaceId };
    return options;
}

} // namespace

// Receives the file transfer of a capture download by name.
class TransferReceiver : public QObject
{
    Q_OBJECT

public:
    int calls = 0;
    QPointer<VsrClient::FileTransferClient> client;

public slots:
    void _entityDownloadFileSlot(VsrClient::FileTransferClient* transfer)
    {
        ++calls;
        client = transfer;
    }
};

class tst_VcLiveEntity : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    LoggedInClient _client;
    MasterControl _control;
    Vsr::MasterPrx _master;
    Vsr::TopologyPrx _lab;
    Vsr::EntityPrx _switch;
    std::string _switchIdentity;
    qint64 _switchId = -1;
    QObject _sessionParent;
    QPointer<Session> _session;

    // A live entity over a new Qt proxy of the switch, loaded.
    LiveSwitch* loadSwitch()
    {
        auto* entity = new LiveSwitch(this);
        QSignalSpy loaded(entity, &GenericEntity::loaded);
        entity->_load(qtProxy<Vsr::ProxyEntity>(_switch, _client.helper->objectAdapter()), nullptr);
        if (!loaded.wait(Wait)) {
            delete entity;
            return nullptr;
        }
        return entity;
    }

    int callCount(const std::string& operation) const
    {
        int count = 0;
        for (const LocalMasterControl::CallRecord& call : _control->calls()) {
            if (call.identity == _switchIdentity && call.operation == operation)
                ++count;
        }
        return count;
    }

    // Fires a push of the switch.
    void fire(const std::string& signal, const QVariantList& arguments)
    {
        LocalMasterControl::VariantList encoded;
        for (const QVariant& argument : arguments)
            encoded.push_back(MasterControl::argument(argument));
        _control->fireSignal(_switchIdentity, signal, encoded);
    }

    bool waitForServerStatus(Vsr::Status status)
    {
        return QTest::qWaitFor([&] { return _switch->getStatus() == status; }, Wait);
    }

private slots:
    void initTestCase()
    {
        MessageRecorder::install();
        Vsr::registerStreamableMetaTypes();
        const QString failure = startWithControl(_framework, _client, _control);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        _master = _client.platformMaster();
        QVERIFY(_master);
        _session = Session::create(_client.helper, &_sessionParent);
        QVERIFY(_session);

        // The open topology builds its entities over the entity proxies of
        // a loaded topology.
        _lab = _master->getTopologyManager()->loadTopology(topologyEntryId(_master, QStringLiteral("Web lab")));
        QVERIFY(_lab);
        const Vsr::LongEntityMap entities = _lab->getEntities();
        for (auto it = entities.cbegin(); it != entities.cend(); ++it) {
            if (it.value() && it.value()->getEntry()->ice_id() == "::Vsr::SwitchEntry") {
                _switch = it.value();
                _switchId = it.key();
            }
        }
        QVERIFY(_switch);
        _switchIdentity = _switch->ice_getIdentity().name;
    }

    void init()
    {
        MessageRecorder::clear();
        _control->clearCalls();
    }

    void cleanup()
    {
        if (_control.proxy())
            _control->clearScripts();
        qDeleteAll(findChildren<LiveSwitch*>());
        // A failed case leaves no capture job to the next one.
        if (_switch) {
            for (const int id : _switch->getCaptures()) {
                if (const Vsr::CapturePrx capture = _switch->getCaptureById(id)) {
                    capture->stop();
                    if (QTest::qWaitFor([&] { return !capture->isRunning(); }, Wait))
                        capture->remove();
                }
            }
        }
    }

    void cleanupTestCase()
    {
        _client.logOut();
        if (!QTest::qWaitFor([this] { return _session.isNull(); }, 5000))
            delete _session.data();
        _control.close();
        _framework.stop();
    }

    // The first load fetches everything once, announces the capture
    // interfaces before loaded(), asks no node name for an undefined
    // entity, and marks the catalog entry as used.
    void firstLoad()
    {
        auto* entity = new LiveSwitch(this);
        QStringList events;
        connect(entity, &GenericEntity::availableInterfacesForCaptureChanged, this,
                [&] { events << QStringLiteral("interfaces"); });
        connect(entity, &GenericEntity::loaded, this, [&] { events << QStringLiteral("loaded"); });
        QCOMPARE(entity->id(), qlonglong(-1));
        QCOMPARE(entity->status(), int(Vsr::UNDEFINED));
        QVERIFY(!entity->entry());

        entity->_load(qtProxy<Vsr::ProxyEntity>(_switch, _client.helper->objectAdapter()), nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(events.contains(QStringLiteral("loaded")), Wait);
        QTest::qWait(200);
        QCOMPARE(events, (QStringList{ QStringLiteral("interfaces"), QStringLiteral("loaded") }));
        // Ten requests once each, and no node name for an undefined entity.
        for (const char* operation : { "getId", "getEntry", "getStatus", "getAllowedStatuses", "getPlugs",
                                       "getAvailablePlugsForCapture", "getFlags", "getTracer", "getCaptures",
                                       "isRemoteDisplayInUse" })
            QVERIFY2(callCount(operation) == 1, operation);
        QCOMPARE(callCount("getNodeName"), 0);

        QCOMPARE(entity->id(), qlonglong(_switchId));
        QVERIFY(entity->entry());
        QCOMPARE(entity->entry()->parent(), entity);
        QCOMPARE(entity->currentEntry(), entity->entry());
        QCOMPARE(entity->name(), QStringLiteral("core-switch"));
        QCOMPARE(entity->entryTypeId(), QStringLiteral("::Vsr::SwitchEntry"));
        QCOMPARE(entity->entryId(), qlonglong(_switch->getEntry()->id));
        QCOMPARE(entity->entry()->entityStatus(), 1);
        QCOMPARE(entity->status(), int(Vsr::UNDEFINED));
        QVERIFY(!entity->isDefined());
        QCOMPARE(entity->allowedStatuses(), Vsr::StatusList{ Vsr::STOPPED });
        QCOMPARE(entity->flags(), 0x01);
        QVERIFY(entity->nodeName().isEmpty());
        QVERIFY(!entity->isRemoteDisplayInUse());
        QCOMPARE(entity->supportedNodes(), QStringList(_master->getEntryNodeInfoMap(_switch->getEntry()).keys()));
        QVERIFY(!entity->supportedNodes().isEmpty());

        // Plugs: the two ports the lab's wires use are not available.
        const Vsr::PlugMap serverPlugs = _switch->getPlugs();
        QCOMPARE(entity->plugs().size(), serverPlugs.size());
        QVERIFY(entity->plugs().value(0).used);
        QVERIFY(entity->plugs().value(1).used);
        const QMap<int, Vsr::Plug> available = entity->availablePlugs();
        QVERIFY(!available.contains(0) && !available.contains(1));
        QCOMPARE(available.size(), serverPlugs.size() - 2);
        const QMap<int, QString> labels = entity->availablePlugLabels();
        QCOMPARE(labels.keys(), available.keys());
        QCOMPARE(labels.value(2), QStringLiteral("port2"));
        QCOMPARE(entity->availableInterfacesForCapture(), _switch->getAvailablePlugsForCapture());
        QVERIFY(entity->captures().isEmpty());
    }

    // An initial request that fails, or an entry that does not come, still
    // counts as an answer: the entity is loaded once, with an error that
    // says why.
    void failedInitialAnswerLoadsWithError_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("nullAnswer");
        QTest::addColumn<QString>("error");
        QTest::newRow("flags fail") << "getFlags" << false << "Ice::UnknownUserException";
        QTest::newRow("capture list fails") << "getCaptures" << false << "Ice::UnknownUserException";
        QTest::newRow("no entry") << "getEntry" << true << "answered no entry";
    }

    void failedInitialAnswerLoadsWithError()
    {
        QFETCH(QString, operation);
        QFETCH(bool, nullAnswer);
        QFETCH(QString, error);
        if (nullAnswer)
            _control->scriptResult(_switchIdentity, operation.toStdString(), _control.marshalled(Vsr::EntityEntryPtr()));
        else
            _control->scriptException(_switchIdentity, operation.toStdString(), "::Vsr::VsrError", "unreadable");
        QScopedPointer<LiveSwitch> entity(new LiveSwitch);
        QSignalSpy loaded(entity.data(), &GenericEntity::loaded);
        entity->_load(qtProxy<Vsr::ProxyEntity>(_switch, _client.helper->objectAdapter()), nullptr);
        QVERIFY(loaded.wait(Wait));
        QVERIFY2(entity->loadError().contains(error), qPrintable(entity->loadError()));
        QVERIFY(nullAnswer ? logged(QtCriticalMsg, QStringLiteral("answered no entry"))
                           : logged(QtCriticalMsg, QStringLiteral("begin_") + operation));
        QTest::qWait(200);
        QCOMPARE(loaded.count(), 1);

        // Without a failure the error stays empty.
        QScopedPointer<LiveSwitch> sound(loadSwitch());
        QVERIFY(sound);
        QVERIFY(sound->loadError().isEmpty());
    }

    // A defined entity is loaded only once its node name has arrived.
    void loadOfDefinedEntityWaitsForNodeName()
    {
        const QString node = _master->getEntryNodeInfoMap(_switch->getEntry()).firstKey();
        QVERIFY(_switch->define(node));
        QVERIFY(waitForServerStatus(Vsr::STOPPED));
        _control->clearCalls();
        _control->scriptDelay(_switchIdentity, "getNodeName", 300);

        QScopedPointer<LiveSwitch> entity(loadSwitch());
        QVERIFY(entity);
        QCOMPARE(entity->status(), int(Vsr::STOPPED));
        QCOMPARE(entity->nodeName(), node);
        QCOMPARE(callCount("getNodeName"), 1);

        QVERIFY(_switch->undefine());
        QVERIFY(waitForServerStatus(Vsr::UNDEFINED));
    }

    // Pushes are applied in the platform's index order; a stale index is
    // ignored, a new one with the same status is still announced.
    void statusPushOrdering()
    {
        QScopedPointer<LiveSwitch> entity(loadSwitch());
        QVERIFY(entity);
        QSignalSpy status(entity.data(), &GenericEntity::statusChanged);
        QSignalSpy refreshed(entity.data(), &GenericEntity::refreshed);
        const auto push = [&](int value, qint64 index) {
            fire("statusChanged(Ice::Int,Ice::Long)", { value, qlonglong(index) });
        };

        // From UNDEFINED to STOPPED: the node name is asked, and its answer
        // refreshes the views.
        QVERIFY(fireUntilHeard([&] { push(Vsr::STOPPED, 1000); }, status));
        QCOMPARE(entity->status(), int(Vsr::STOPPED));
        QVERIFY(refreshed.wait(Wait));
        QTRY_COMPARE_WITH_TIMEOUT(callCount("getNodeName"), 1, Wait);
        status.clear();

        push(Vsr::STARTED, 1000);
        push(Vsr::STARTED, 999);
        push(Vsr::PAUSED, 1001);
        push(Vsr::PAUSED, 1002);
        QTRY_COMPARE_WITH_TIMEOUT(status.count(), 2, Wait);
        QTest::qWait(300);
        QCOMPARE(status.count(), 2);
        QCOMPARE(entity->status(), int(Vsr::PAUSED));
        QCOMPARE(status.first().at(0).value<GenericEntity*>(), entity.data());

        // To UNDEFINED: the node name is cleared without a request.
        entity->setNodeName(QStringLiteral("node-x"));
        _control->clearCalls();
        push(Vsr::UNDEFINED, 1003);
        QTRY_COMPARE_WITH_TIMEOUT(status.count(), 3, Wait);
        QVERIFY(entity->nodeName().isEmpty());
        QTest::qWait(200);
        QCOMPARE(callCount("getNodeName"), 0);
    }

    // Life-cycle requests: refused by the cached status without a request,
    // a false answer and an entity error logged critically, accepted ones
    // followed by the platform's pushes.
    void lifeCycle()
    {
        QScopedPointer<LiveSwitch> entity(loadSwitch());
        QVERIFY(entity);
        const QString id = QString::number(_switchId);
        const QString node = entity->supportedNodes().first();

        // Refused by the cached status (UNDEFINED).
        entity->define(node.toUpper() == node ? node.toLower() : node.toUpper());
        entity->start();
        entity->stop();
        entity->undefine();
        QVERIFY(logged(QtDebugMsg,
                       QStringLiteral("Aborting 'define' operation. Entity core-switch (%1) is not supported by node %2")
                           .arg(id, node.toUpper() == node ? node.toLower() : node.toUpper())));
        QVERIFY(logged(QtDebugMsg,
                       QStringLiteral("Aborting 'start' operation. Current entity core-switch (%1) state forbid "
                                      "this operation.")
                           .arg(id)));
        QVERIFY(logged(QtDebugMsg,
                       QStringLiteral("Aborting 'stop' operation. Entity core-switch (%1) is not currently started")
                           .arg(id)));
        QVERIFY(logged(QtDebugMsg,
                       QStringLiteral("Aborting 'undefine' operation. Entity core-switch (%1) is not currently defined.")
                           .arg(id)));
        QTest::qWait(200);
        for (const char* operation : { "define", "start", "stop", "undefine" })
            QVERIFY2(callCount(operation) == 0, operation);

        // Answered false, then refused by the platform with an entity error.
        _control->scriptResult(_switchIdentity, "define", _control.marshalled(false));
        entity->define(node);
        QTRY_VERIFY_WITH_TIMEOUT(logged(QtCriticalMsg, QStringLiteral("Unable to define entity core-switch"),
                                        Qt::MatchStartsWith),
                                 Wait);
        _control->scriptException(_switchIdentity, "define", "::Vsr::EntityError", "no room on the node");
        entity->define(node);
        QTRY_VERIFY_WITH_TIMEOUT(logged(QtCriticalMsg, QStringLiteral("Caught EntityError exception: no room on the node"),
                                        Qt::MatchStartsWith),
                                 Wait);
        QCOMPARE(entity->status(), int(Vsr::UNDEFINED));

        // Accepted: the pushes bring the status and then the node name.
        QSignalSpy refreshed(entity.data(), &GenericEntity::refreshed);
        entity->define(node);
        QTRY_COMPARE_WITH_TIMEOUT(entity->status(), int(Vsr::STOPPED), Wait);
        QTRY_COMPARE_WITH_TIMEOUT(entity->nodeName(), node, Wait);
        QTRY_COMPARE_WITH_TIMEOUT(entity->allowedStatuses(), (Vsr::StatusList{ Vsr::STARTED, Vsr::UNDEFINED }), Wait);
        QVERIFY(!refreshed.isEmpty());
        MessageRecorder::clear();
        entity->define(node);
        QVERIFY(logged(QtDebugMsg,
                       QStringLiteral("Aborting 'define' operation. Entity core-switch (%1) is already defined.").arg(id)));

        // The allowed statuses arrive after the status push, and are
        // announced too: what the windows offer follows them.
        QList<Vsr::StatusList> announced;
        const QMetaObject::Connection announce = connect(
            entity.data(), &GenericEntity::refreshed, this, [&] { announced << entity->allowedStatuses(); });
        entity->start();
        QTRY_COMPARE_WITH_TIMEOUT(entity->status(), int(Vsr::STARTED), Wait);
        QVERIFY(entity->isStarted());
        QTRY_VERIFY_WITH_TIMEOUT(announced.contains(Vsr::StatusList{ Vsr::STOPPED }), Wait);
        disconnect(announce);
        // A switch cannot be shut down: the platform answers false. The
        // client sends it whatever the status.
        entity->shutdown();
        QTRY_VERIFY_WITH_TIMEOUT(logged(QtCriticalMsg, QStringLiteral("Unable to shutdown entity core-switch")), Wait);
        QTRY_COMPARE_WITH_TIMEOUT(entity->allowedStatuses(), Vsr::StatusList{ Vsr::STOPPED }, Wait);
        entity->stop();
        QTRY_COMPARE_WITH_TIMEOUT(entity->status(), int(Vsr::STOPPED), Wait);
        QTRY_COMPARE_WITH_TIMEOUT(entity->allowedStatuses(), (Vsr::StatusList{ Vsr::STARTED, Vsr::UNDEFINED }), Wait);
        entity->undefine();
        QTRY_COMPARE_WITH_TIMEOUT(entity->status(), int(Vsr::UNDEFINED), Wait);
        QVERIFY(entity->nodeName().isEmpty());
        QVERIFY(!entity->isDefined());
    }

    // A rename goes through the working copy; the entry push puts the
    // server's value into the same entry object and drops the copy.
    void entryPushReplacesTheWorkingCopy()
    {
        QScopedPointer<LiveSwitch> entity(loadSwitch());
        QVERIFY(entity);
        VsrClient::EntityEntry* entry = entity->entry();
        QSignalSpy entryChanged(entity.data(), &GenericEntity::entryChanged);

        entity->rename(QStringLiteral("core-switch"));
        QVERIFY(!QTest::qWaitFor([&] { return callCount("updateEntry") > 0; }, 300));
        QVERIFY(!entity->currentEntry() || entity->currentEntry() == entry);

        entity->rename(QStringLiteral("lab-switch"));
        QPointer<VsrClient::EntityEntry> copy = entity->currentEntry();
        QVERIFY(copy && copy != entry);
        QCOMPARE(entity->name(), QStringLiteral("lab-switch"));
        QVERIFY(entryChanged.wait(Wait));
        QCOMPARE(entity->entry(), entry);
        QCOMPARE(entity->currentEntry(), entry);
        QVERIFY(copy.isNull());
        QCOMPARE(entry->name(), QStringLiteral("lab-switch"));
        QCOMPARE(entryChanged.first().at(0).value<GenericEntity*>(), entity.data());

        // A port count edited in the working copy: the platform pushes the
        // new plug list and capture interfaces as well.
        QSignalSpy refreshed(entity.data(), &GenericEntity::refreshed);
        QSignalSpy interfaces(entity.data(), &GenericEntity::availableInterfacesForCaptureChanged);
        auto* editable = qobject_cast<VsrClient::SwitchEntry*>(entity->editableEntry());
        QVERIFY(editable);
        const int ports = editable->portCount();
        QVERIFY(editable->changePortCount(ports + 2));
        entity->updateEntry(editable);
        QTRY_COMPARE_WITH_TIMEOUT(entity->plugs().size(), ports + 2, Wait);
        QVERIFY(!refreshed.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(entity->availableInterfacesForCapture().size(), ports + 3, Wait);
        QVERIFY(!interfaces.isEmpty());
        QVERIFY(entity->plugs().value(0).used);

        // Back to the seed's values.
        auto* restore = qobject_cast<VsrClient::SwitchEntry*>(entity->editableEntry());
        QVERIFY(restore->changePortCount(ports));
        QVERIFY(restore->changeName(QStringLiteral("core-switch")));
        entity->updateEntry(restore);
        QTRY_COMPARE_WITH_TIMEOUT(entity->name(), QStringLiteral("core-switch"), Wait);
        QTRY_COMPARE_WITH_TIMEOUT(entity->plugs().size(), ports, Wait);
    }

    // plugUsed and plugReleased change known plugs and always refresh.
    void plugPushes()
    {
        QScopedPointer<LiveSwitch> entity(loadSwitch());
        QVERIFY(entity);
        QSignalSpy refreshed(entity.data(), &GenericEntity::refreshed);
        QVERIFY(!entity->plugs().value(3).used);
        QVERIFY(fireUntilHeard([&] { fire("plugUsed(Ice::Long)", { qlonglong(3) }); }, refreshed));
        QVERIFY(entity->plugs().value(3).used);
        QVERIFY(!entity->availablePlugs().contains(3));

        const QMap<int, Vsr::Plug> before = entity->plugs();
        refreshed.clear();
        fire("plugUsed(Ice::Long)", { qlonglong(999) });
        QVERIFY(refreshed.wait(Wait));
        QCOMPARE(entity->plugs().keys(), before.keys());
        QVERIFY(!entity->plugs().contains(999));

        refreshed.clear();
        fire("plugReleased(Ice::Long)", { qlonglong(3) });
        QVERIFY(refreshed.wait(Wait));
        QVERIFY(!entity->plugs().value(3).used);
        QCOMPARE(entity->availablePlugLabels().value(3), QStringLiteral("port3"));
    }

    // Capture jobs: one started is fetched and announced; its release
    // refreshes it before it is announced; its deletion removes it. A
    // refused start is reported; the base class starts none.
    void captureJobs()
    {
        QScopedPointer<LiveSwitch> entity(loadSwitch());
        QVERIFY(entity);
        QSignalSpy used(entity.data(), &GenericEntity::captureJobUseInterface);
        QSignalSpy released(entity.data(), &GenericEntity::captureJobReleasedInterface);
        QSignalSpy removed(entity.data(), &GenericEntity::removeCaptureFiles);
        QSignalSpy failed(entity.data(), &GenericEntity::createCaptureJobFailed);

        entity->createCaptureJob(captureOptions(2));
        QVERIFY(logged(QtDebugMsg, QStringLiteral("Not supported yet.")));
        QVERIFY(!QTest::qWaitFor([&] { return callCount("startCapture") > 0; }, 300));

        entity->capturing = true;
        _control->scriptException(_switchIdentity, "startCapture", "::Vsr::VsrError", "no disk left");
        entity->createCaptureJob(captureOptions(2));
        QVERIFY(failed.wait(Wait));
        QCOMPARE(failed.first().at(0).toString(),
                 QStringLiteral("Couldn't create capture job for entity core-switch. Received error is: \"no disk left\""));
        QVERIFY(used.isEmpty());

        // Started: the interfaceUsed push brings the capture object.
        entity->createCaptureJob(captureOptions(2));
        QVERIFY(used.wait(Wait));
        const int captureId = used.first().at(0).toInt();
        Capture* capture = entity->capture(captureId);
        QVERIFY(capture);
        QCOMPARE(capture->captureId(), captureId);
        QCOMPARE(capture->interfaceNumber(), 2);
        QCOMPARE(capture->endDate(), qlonglong(-1));
        QVERIFY(capture->isRunning());
        QVERIFY(entity->hasRunningCaptures());
        QCOMPARE(entity->captures().keys(), QList<int>{ captureId });

        // A second entity loaded now fetches the job from its capture list.
        {
            QScopedPointer<LiveSwitch> other(new LiveSwitch);
            QSignalSpy otherUsed(other.data(), &GenericEntity::captureJobUseInterface);
            QSignalSpy otherLoaded(other.data(), &GenericEntity::loaded);
            other->_load(qtProxy<Vsr::ProxyEntity>(_switch, _client.helper->objectAdapter()), nullptr);
            QTRY_VERIFY_WITH_TIMEOUT(otherLoaded.count() == 1 && otherUsed.count() == 1, Wait);
            QCOMPARE(otherUsed.first().at(0).toInt(), captureId);
            QVERIFY(other->capture(captureId));
            QVERIFY(other->capture(captureId) != capture);
        }

        // The download hands the receiver a client named after the file.
        TransferReceiver receiver;
        capture->download(&receiver, false, "_entityDownloadFileSlot");
        QTRY_COMPARE_WITH_TIMEOUT(receiver.calls, 1, Wait);
        QVERIFY(receiver.client);
        QCOMPARE(receiver.client->parent(), capture);
        QCOMPARE(receiver.client->remoteFileName(), QFileInfo(capture->fileName()).fileName());
        QVERIFY(receiver.client->remoteFileName().endsWith(QStringLiteral(".pcap")));

        // Stopped: released, refreshed, then announced.
        MessageRecorder::clear();
        capture->stop();
        QVERIFY(released.wait(Wait));
        QCOMPARE(released.first().at(0).toInt(), captureId);
        QVERIFY(!capture->isRunning());
        QVERIFY(!entity->hasRunningCaptures());
        QVERIFY(capture->endDate() != -1);
        QVERIFY(logged(QtDebugMsg, QStringLiteral("Entity core-switch released interface 2 for capture job %1")
                                       .arg(captureId)));
        QCOMPARE(entity->capture(captureId), capture);

        // A release of a job without an object is announced at once.
        released.clear();
        QVERIFY(fireUntilHeard([&] { fire("interfaceReleased(Ice::Int)", { 4711 }); }, released));
        QCOMPARE(released.first().at(0).toInt(), 4711);

        // Removed: the deletion push drops the object.
        QPointer<Capture> gone(capture);
        capture->remove();
        QVERIFY(removed.wait(Wait));
        QCOMPARE(removed.first().at(0).toInt(), captureId);
        QVERIFY(!entity->capture(captureId));
        QTRY_VERIFY_WITH_TIMEOUT(gone.isNull(), Wait);
    }

    // A capture's description follows its push; refresh() replaces it
    // silently.
    void captureDescription()
    {
        QScopedPointer<LiveSwitch> entity(loadSwitch());
        QVERIFY(entity);
        const int captureId = _switch->startCapture(captureOptions(-1));
        QTRY_VERIFY_WITH_TIMEOUT(entity->capture(captureId), Wait);
        Capture* capture = entity->capture(captureId);
        QVERIFY(capture);
        QCOMPARE(capture->interfaceNumber(), -1);
        QCOMPARE(capture->endDate(), qlonglong(-1));

        Vsr::PcapInfo pushed;
        pushed.fileName = QStringLiteral("/data/captures/job12.pcap");
        pushed.interfaceId = 3;
        pushed.timeLimit = 60;
        pushed.packetLimit = 100;
        pushed.packetCount = 42;
        pushed.size = Q_INT64_C(0x1ffffffff);
        pushed.creationDate = 1000;
        pushed.endDate = 2000;
        pushed.filter = QStringLiteral("tcp port 80");
        QSignalSpy changed(capture, &Capture::pcapInfoChanged);
        const std::string identity = _switch->getCaptureById(captureId)->ice_getIdentity().name;
        const QVariant value(QMetaType::type("::Vsr::PcapInfo"), &pushed);
        QVERIFY(fireUntilHeard(
            [&] { _control->fireSignal(identity, "pcapInfoChanged(::Vsr::PcapInfo)", { MasterControl::argument(value) }); },
            changed));
        QCOMPARE(capture->fileName(), pushed.fileName);
        QCOMPARE(capture->interfaceNumber(), 3);
        QCOMPARE(capture->timeLimit(), 60);
        QCOMPARE(capture->packetLimit(), 100);
        QCOMPARE(capture->packetCount(), 42);
        QCOMPARE(capture->size(), qlonglong(Q_INT64_C(0x1ffffffff)));
        QCOMPARE(capture->creationDate(), qlonglong(1000));
        QCOMPARE(capture->endDate(), qlonglong(2000));
        QCOMPARE(capture->filters(), QStringLiteral("tcp port 80"));

        // A download of a path keeps its last component.
        TransferReceiver receiver;
        capture->download(&receiver, true, "_entityDownloadFileSlot");
        QTRY_COMPARE_WITH_TIMEOUT(receiver.calls, 1, Wait);
        QVERIFY(receiver.client);
        QCOMPARE(receiver.client->remoteFileName(), QStringLiteral("job12.pcap"));

        // refresh() takes the platform's description back, silently.
        changed.clear();
        bool done = false;
        capture->refresh([&] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, Wait);
        QCOMPARE(capture->interfaceNumber(), -1);
        QVERIFY(capture->fileName().endsWith(QStringLiteral(".pcap")));
        QVERIFY(capture->fileName() != pushed.fileName);
        QVERIFY(changed.isEmpty());

        // A download answered without a transfer gives a null client.
        TransferReceiver nobody;
        _control->scriptResult(identity, "download", _control.marshalled(Korrin::FileTransferPrx()));
        capture->download(&nobody, false, "_entityDownloadFileSlot");
        QTRY_COMPARE_WITH_TIMEOUT(nobody.calls, 1, Wait);
        QVERIFY(!nobody.client);

        capture->stop();
        QTRY_VERIFY_WITH_TIMEOUT(!capture->isRunning(), Wait);
        capture->remove();
        QTRY_VERIFY_WITH_TIMEOUT(!entity->capture(captureId), Wait);
    }

    // Remote display: the holder pushes, the SPICE host replaced by the
    // address the session logged in to, read-only displays.
    void remoteDisplay()
    {
        QScopedPointer<LiveSwitch> entity(loadSwitch());
        QVERIFY(entity);
        QSignalSpy taken(entity.data(), &GenericEntity::remoteDisplayTaken);
        QSignalSpy released(entity.data(), &GenericEntity::remoteDisplayReleased);
        QVERIFY(fireUntilHeard([&] { fire("remoteDisplayTaken()", {}); }, taken));
        QVERIFY(entity->isRemoteDisplayInUse());
        fire("remoteDisplayReleased()", {});
        QVERIFY(released.wait(Wait));
        QVERIFY(!entity->isRemoteDisplayInUse());
        QCOMPARE(taken.count(), 1);
        QCOMPARE(released.count(), 1);

        struct Case
        {
            Vsr::RemoteDisplayProtocol protocol;
            QString expectedHost;
        };
        const QString serverAddress = _session->sessionInfo().serverAddress;
        QVERIFY(!serverAddress.isEmpty());
        for (const Case& c : { Case{ Vsr::SPICE, serverAddress }, Case{ Vsr::OTHERPROTOCOL, QStringLiteral("10.9.8.7") } }) {
            Vsr::RemoteDisplayInfo info;
            info.host = QStringLiteral("10.9.8.7");
            info.port = 5930;
            info.protocol = c.protocol;
            info.password = QStringLiteral("secret");
            info.tls = false;
            _control->scriptResult(_switchIdentity, "getRemoteDisplayInfo", _control.marshalled(info));
            QList<Vsr::RemoteDisplayInfo> answers;
            entity->getRemoteDisplayInfo([&](const Vsr::RemoteDisplayInfo& answer) { answers << answer; });
            QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, Wait);
            QCOMPARE(answers.first().host, c.expectedHost);
            QCOMPARE(answers.first().port, 5930);
            // The console password reaches the caller only.
            QCOMPARE(answers.first().password, QStringLiteral("secret"));
            QCOMPARE(entity->storedDisplay().port, 5930);
            QVERIFY(entity->storedDisplay().password.isEmpty());
        }

        // A failed request runs the failure handler, once, after the log line.
        MessageRecorder::clear();
        _control->scriptException(_switchIdentity, "getRemoteDisplayInfo", "::Vsr::VsrError", "no console");
        int answered = 0;
        int failed = 0;
        entity->getRemoteDisplayInfo([&](const Vsr::RemoteDisplayInfo&) { ++answered; }, [&] { ++failed; });
        QTRY_COMPARE_WITH_TIMEOUT(failed, 1, Wait);
        QCOMPARE(answered, 0);
        QVERIFY(logged(QtCriticalMsg, QStringLiteral("in begin_getRemoteDisplayInfo")));

        _control->scriptResult(_switchIdentity, "setAllDisplaysAsRO", _control.marshalled(true));
        QList<bool> results;
        entity->setAllDisplaysAsRO([&](bool result) { results << result; });
        QTRY_COMPARE_WITH_TIMEOUT(results, QList<bool>{ true }, Wait);
    }

    // Supported nodes: added once, removed when present, each change
    // refreshing the views.
    void supportedNodes()
    {
        QScopedPointer<LiveSwitch> entity(loadSwitch());
        QVERIFY(entity);
        const QStringList initial = entity->supportedNodes();
        QSignalSpy refreshed(entity.data(), &GenericEntity::refreshed);
        entity->addSupportedNode(initial.first());
        entity->removeSupportedNode(QStringLiteral("node-omega"));
        QCOMPARE(refreshed.count(), 0);
        entity->addSupportedNode(QStringLiteral("node-omega"));
        QCOMPARE(entity->supportedNodes(), initial + QStringList{ QStringLiteral("node-omega") });
        entity->removeSupportedNode(QStringLiteral("node-omega"));
        QCOMPARE(entity->supportedNodes(), initial);
        QCOMPARE(refreshed.count(), 2);
        entity->refreshSupportedNodes();
        QVERIFY(refreshed.wait(Wait));
        QCOMPARE(entity->supportedNodes(), initial);
    }

    // Layouts: only this entity's, and only a new one, are kept.
    void layouts()
    {
        QScopedPointer<LiveSwitch> entity(loadSwitch());
        QVERIFY(entity);
        QSignalSpy changed(entity.data(), &VsrClient::Entity::layoutChanged);
        Vsr::EntityLayoutPtr other = new Vsr::EntityLayout;
        other->id = static_cast<int>(_switchId) + 1;
        entity->setLayout(other);
        QVERIFY(!entity->layout());
        Vsr::EntityLayoutPtr own = new Vsr::EntityLayout;
        own->id = static_cast<int>(_switchId);
        entity->setLayout(own);
        entity->setLayout(own);
        QCOMPARE(entity->layout(), own);
        QCOMPARE(changed.count(), 1);
    }
};

QTEST_MAIN(tst_VcLiveEntity)
#include "tst_vcliveentity.moc"
