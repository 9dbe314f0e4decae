// Console requests through the platform: the local master behind the
// router, "Web lab" opened through the session, its domain started (the
// master runs qemu for its console). A request for a stopped entity does
// nothing; a started one opens at the session's server address and shows
// the firmware's screen; asking again brings the tab forward without a
// second request; a failed request leaves nothing behind; names follow the
// entity and its topology; reconnect and the end of a session.
#include "ConsoleTestMain.h"

#include <RemoteManager.h>
#include <SpiceWorker.h>

#include <ClientTestSupport.h>
#include <LoggedInClient.h>
#include <LoopbackFramework.h>
#include <MasterControl.h>
#include <MessageRecorder.h>

#include <libvsrclient/Session.h>
#include <libvsrclient/Topology.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/TopologyManager.h>
#include <libvsrclient/entity/DomainEntity.h>

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace RemoteAccess;
using namespace VsrClient;

namespace
{

const int Wait = 30000;

bool hasPicture(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) > 0)
                return true;
        }
    }
    return false;
}

} // namespace

class tst_ConsoleManagerE2E : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    LoggedInClient _client;
    MasterControl _control;
    QPointer<Topology> _topology;
    QPointer<DomainEntity> _domain;
    QPointer<GenericEntity> _client2;
    RemoteManager* _manager = nullptr;
    RemoteManager::ContainingTopologyInfo _containing;

    std::string domainIdentity() const { return _domain->domainProxy()->iceObjectProxy()->ice_getIdentity().name; }

    // The console requests the platform got since the calls were cleared.
    int requests() const
    {
        int count = 0;
        for (const LocalMasterControl::CallRecord& call : _control->calls())
            count += call.operation == "getRemoteDisplayInfo" ? 1 : 0;
        return count;
    }

    bool started(GenericEntity* entity)
    {
        if (!entity->isDefined()) {
            entity->define(QStringLiteral("node-alpha"));
            if (!QTest::qWaitFor([entity] { return entity->status() == Vsr::STOPPED; }, Wait))
                return false;
        }
        if (!QTest::qWaitFor([entity] { return entity->allowedStatuses().contains(Vsr::STARTED); }, Wait))
            return false;
        entity->start();
        return QTest::qWaitFor([entity] { return entity->status() == Vsr::STARTED; }, Wait);
    }

    bool closed(qlonglong id)
    {
        _manager->closeConnection(id);
        return QTest::qWaitFor([this, id] { return !_manager->hasConnection(id); }, Wait);
    }

private slots:
    void initTestCase()
    {
        MessageRecorder::install();
        const QString failure = startWithControl(_framework, _client, _control);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        Session* session = Session::create(_client.helper, this);
        QVERIFY(session);
        session->topologyManager()->loadTopologyByUUID(WebLabUuid,
                                                       [this](Topology* topology) { _topology = topology; });
        QTRY_VERIFY_WITH_TIMEOUT(_topology, Wait);
        QSignalSpy contentLoaded(_topology.data(), &Topology::contentLoaded);
        _topology->loadContent();
        QVERIFY(_topology->isContentLoaded() || contentLoaded.wait(Wait));
        for (GenericEntity* entity : _topology->entities()) {
            if (entity->name() == QLatin1String("debian-web"))
                _domain = qobject_cast<DomainEntity*>(entity);
            else if (entity->name() == QLatin1String("alpine-client"))
                _client2 = entity;
        }
        QVERIFY(_domain && _client2);
        _containing.id = _topology->id();
        _containing.name = _topology->entry()->name();
        RemoteManager::initialize(nullptr);
        _manager = RemoteManager::instance();
    }

    void cleanup()
    {
        if (_control.proxy())
            _control->clearScripts();
    }

    void cleanupTestCase()
    {
        delete _manager;
        for (GenericEntity* entity : { static_cast<GenericEntity*>(_domain.data()), _client2.data() }) {
            if (entity && entity->isStarted())
                entity->stop();
        }
        _client.logOut();
        QTRY_VERIFY_WITH_TIMEOUT(Session::instance() == nullptr, Wait);
        _framework.stop();
        _control.close();
    }

    // A stopped entity has no console: no request, no signal, no name.
    void stoppedEntity()
    {
        QVERIFY(!_client2->isStarted());
        _control->clearCalls();
        QSignalSpy opened(_manager, &RemoteManager::connectionOpened);
        QSignalSpy forward(_manager, &RemoteManager::needToChangeIndex);
        _manager->newConnection(_client2, _containing);
        QTest::qWait(500);
        QCOMPARE(requests(), 0);
        QVERIFY(opened.isEmpty() && forward.isEmpty());
        QVERIFY(_manager->name(_client2->id()).isEmpty());
        QVERIFY(!_manager->setConnectionName(_client2->id(), QStringLiteral("x")));
    }

    // A started domain: one request, the console reached at the session's
    // server address with the firmware's screen and the machine's USB
    // redirection channels; asking again brings it forward, once per ask,
    // without a second request.
    void startedDomain()
    {
        QVERIFY(started(_domain));
        const qlonglong id = _domain->id();
        _control->clearCalls();
        QSignalSpy opened(_manager, &RemoteManager::connectionOpened);
        QSignalSpy forward(_manager, &RemoteManager::needToChangeIndex);
        _manager->newConnection(_domain, _containing);
        _manager->newConnection(_domain, _containing);
        QVERIFY(opened.wait(Wait));
        QCOMPARE(opened.at(0).at(0).toLongLong(), id);
        _manager->newConnection(_domain, _containing);
        QCOMPARE(forward.count(), 2);
        QCOMPARE(requests(), 1);
        QCOMPARE(_manager->remoteDisplayInfo(id).host, Session::instance()->sessionInfo().serverAddress);
        QCOMPARE(_manager->names(id), qMakePair(QStringLiteral("debian-web"), QStringLiteral("Web lab")));
        QTRY_VERIFY_WITH_TIMEOUT(hasPicture(_manager->screenshot(id)), Wait);
        QTRY_VERIFY_WITH_TIMEOUT(_manager->canRedirectUsb(id), Wait);
    }

    // Names: the entity's own, and the topology's for its consoles only.
    void names()
    {
        const qlonglong id = _domain->id();
        QVERIFY(_manager->hasConnection(id));
        QSignalSpy renamed(_manager, &RemoteManager::nameChanged);
        QVERIFY(_manager->setConnectionName(id, QStringLiteral("web front")));
        _manager->topologyChanged(_containing.id + 1000, QStringLiteral("Another lab"));
        _manager->topologyChanged(_containing.id, QStringLiteral("Web lab 2"));
        QCOMPARE(renamed.count(), 2);
        QCOMPARE(_manager->names(id), qMakePair(QStringLiteral("web front"), QStringLiteral("Web lab 2")));
    }

    // Reconnect: the end of the old connection, then a new one on the same
    // endpoint without asking the platform again.
    void reconnect()
    {
        const qlonglong id = _domain->id();
        const Vsr::RemoteDisplayInfo before = _manager->remoteDisplayInfo(id);
        _control->clearCalls();
        QStringList order;
        const auto endedConnection = connect(_manager, &RemoteManager::connectionEnded, this,
                                             [&](qlonglong ended) { order << QStringLiteral("ended %1").arg(ended); });
        const auto openedConnection = connect(_manager, &RemoteManager::connectionOpened, this, [&](qlonglong opened) {
            order << QStringLiteral("opened %1").arg(opened);
        });
        _manager->reconnect(_domain);
        QTest::qWait(500);
        disconnect(endedConnection);
        disconnect(openedConnection);
        QCOMPARE(order, (QStringList{ QStringLiteral("ended %1").arg(id), QStringLiteral("opened %1").arg(id) }));
        QCOMPARE(requests(), 0);
        QCOMPARE(_manager->remoteDisplayInfo(id).port, before.port);
        QCOMPARE(_manager->remoteDisplayInfo(id).password, before.password);
        QTRY_VERIFY_WITH_TIMEOUT(hasPicture(_manager->screenshot(id)), Wait);
        QVERIFY(closed(id));
        QVERIFY(_manager->name(id).isEmpty());
    }

    // A request that fails leaves nothing requested: the next one asks the
    // platform again and opens.
    void failedRequest()
    {
        const qlonglong id = _domain->id();
        _control->clearCalls();
        _control->scriptException(domainIdentity(), "getRemoteDisplayInfo", "::Vsr::VsrError", "no console");
        QSignalSpy opened(_manager, &RemoteManager::connectionOpened);
        QSignalSpy forward(_manager, &RemoteManager::needToChangeIndex);
        _manager->newConnection(_domain, _containing);
        QTRY_VERIFY_WITH_TIMEOUT(_manager->name(id).isEmpty(), Wait);
        QTRY_COMPARE_WITH_TIMEOUT(requests(), 1, Wait);
        _manager->newConnection(_domain, _containing);
        QVERIFY(opened.wait(Wait));
        QCOMPARE(requests(), 2);
        QVERIFY(forward.isEmpty());
    }

    // The end of a session closes every console; each end is reported.
    void sessionEnd()
    {
        const qlonglong id = _domain->id();
        QVERIFY(_manager->hasConnection(id));
        QSignalSpy ended(_manager, &RemoteManager::connectionEnded);
        QVERIFY(QMetaObject::invokeMethod(_manager, "_closeAllConnections"));
        QVERIFY(!_manager->hasConnection(id));
        QVERIFY(ended.wait(Wait));
        QCOMPARE(ended.at(0).at(0).toLongLong(), id);
        QTest::qWait(300);
        QCOMPARE(ended.count(), 1);
    }
};

CONSOLE_TEST_MAIN(tst_ConsoleManagerE2E)
#include "tst_consolemanagere2e.moc"
