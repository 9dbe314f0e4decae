// The GUI session end to end against the local platform master: created
// after a login, it hands out the client session's managers; a second
// create() gives the same session; its end is announced while instance()
// still returns it, and a disconnect() after the end does nothing. The
// topology administrator copies and sends topology entries through the
// catalog, or through the open topology once it is loaded.
#include "CapronaSession.h"
#include "CapronaSessionLoader.h"
#include "TopologyAdministrator.h"

#include <ClientTestSupport.h>
#include <LoggedInClient.h>
#include <LoopbackFramework.h>
#include <MasterControl.h>
#include <MessageRecorder.h>

#include <libvsrclient/ACLManager.h>
#include <libvsrclient/CatalogImporter.h>
#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/EntryMaker.h>
#include <libvsrclient/IsoManager.h>
#include <libvsrclient/JobManager.h>
#include <libvsrclient/MacAddressManager.h>
#include <libvsrclient/MasterInformation.h>
#include <libvsrclient/PlatformMonitor.h>
#include <libvsrclient/ResourceManager.h>
#include <libvsrclient/Session.h>
#include <libvsrclient/Topology.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/TopologyEntryCatalog.h>
#include <libvsrclient/TopologyManager.h>
#include <libvsrclient/UserManager.h>

#include <korrin/SessionHelper.h>

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using Cpn::CapronaSession;
using Cpn::TopologyAdministrator;

namespace
{

const int LoadWait = 30000;

// The operations the platform objects received since the calls were last
// cleared.
QStringList operations(const MasterControl& control)
{
    QStringList names;
    for (const LocalMasterControl::CallRecord& call : control->calls())
        names << QString::fromStdString(call.operation);
    return names;
}

} // namespace

class tst_GcSession : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    MasterControl _control;
    QObject _mainWindow;

    // Logs in and creates the GUI session with the login's only reference
    // to the session helper, as the main window does.
    CapronaSession* createSession(LoggedInClient& client)
    {
        if (!client.logIn(_framework))
            return nullptr;
        QSharedPointer<Korrin::SessionHelper> helper;
        helper.swap(client.helper);
        return CapronaSession::create(helper, &_mainWindow);
    }

private slots:
    void initTestCase()
    {
        MessageRecorder::install();
        _framework.setControlEnabled(true);
        QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));
        // The master writes the control's address once it serves it, which
        // may be just after its platform port opened.
        QTRY_VERIFY_WITH_TIMEOUT(_control.open(_framework), 10000);
    }

    void cleanup()
    {
        if (CapronaSession* session = CapronaSession::instance())
            session->disconnect();
        QTRY_VERIFY_WITH_TIMEOUT(CapronaSession::instance() == nullptr, LoadWait);
        QTRY_VERIFY_WITH_TIMEOUT(VsrClient::Session::instance() == nullptr, LoadWait);
    }

    void cleanupTestCase()
    {
        _control.close();
        _framework.stop();
    }

    // The loader completes inside load(), with the helper in the parameters
    // its signal carries; with autoDelete it goes afterwards.
    void loader_data()
    {
        QTest::addColumn<bool>("autoDelete");
        QTest::newRow("kept") << false;
        QTest::newRow("auto delete") << true;
    }

    void loader()
    {
        QFETCH(bool, autoDelete);
        LoggedInClient client;
        QVERIFY2(client.logIn(_framework), qPrintable(client.errorString));
        QPointer<Cpn::CapronaSessionLoader> loader = new Cpn::CapronaSessionLoader(this);
        QVERIFY(!loader->isCompleted());
        QVERIFY(!loader->result());
        QVERIFY(!loader->parameters().sessionHelper);
        QSignalSpy completed(loader.data(), &Cpn::CapronaSessionLoader::completed);
        QVERIFY(completed.isValid());
        loader->load(client.helper, autoDelete);
        QCOMPARE(completed.count(), 1);
        QCOMPARE(completed.at(0).at(0).toBool(), true);
        const auto parameters = completed.at(0).at(1).value<Cpn::CapronaSessionParameters>();
        QCOMPARE(parameters.sessionHelper, client.helper);
        QVERIFY(!parameters.session);
        QVERIFY(!parameters.topologyAdministrator);
        QVERIFY(loader->isCompleted());
        QVERIFY(loader->result());
        QCOMPARE(loader->parameters().sessionHelper, client.helper);
        QTest::qWait(0);
        QCOMPARE(loader.isNull(), autoDelete);
        delete loader;
        QVERIFY(CapronaSession::instance() == nullptr);
    }

    // A new session is loaded and published when create() returns, and
    // its accessors hand out the client session's objects.
    void createAndAccessors()
    {
        QVERIFY(CapronaSession::instance() == nullptr);
        LoggedInClient client;
        CapronaSession* session = createSession(client);
        QVERIFY2(session, qPrintable(client.errorString));
        QCOMPARE(CapronaSession::instance(), session);
        QCOMPARE(session->parent(), &_mainWindow);

        VsrClient::Session* clientSession = VsrClient::Session::instance();
        QVERIFY(clientSession);
        QCOMPARE(clientSession->parent(), session);
        QVERIFY(session->topologyAdministrator());
        QCOMPARE(session->topologyAdministrator()->parent(), session);

        QVERIFY(session->isConnected());
        QVERIFY(session->sessionHelper());
        QCOMPARE(session->userName(), _framework.adminName());
        QVERIFY(session->currentUser());
        QCOMPARE(session->currentUser()->name, _framework.adminName());
        QCOMPARE(session->sessionInfo().serverAddress, QStringLiteral("127.0.0.1"));
        QCOMPARE(session->sessionInfo().userId, session->currentUser()->id);

        QCOMPARE(session->platformMonitor(), clientSession->platformMonitor());
        QCOMPARE(session->jobManager(), clientSession->jobManager());
        QCOMPARE(session->macAddressManager(), clientSession->macAddressManager());
        QCOMPARE(session->catalogImporter(), clientSession->catalogImporter());
        QCOMPARE(session->entityEntryCatalog(), clientSession->entityEntryCatalog());
        QCOMPARE(session->topologyEntryCatalog(), clientSession->topologyEntryCatalog());
        QCOMPARE(session->topologyManager(), clientSession->topologyManager());
        QCOMPARE(session->userManager(), clientSession->userManager());
        QCOMPARE(session->aclManager(), clientSession->aclManager());
        QCOMPARE(session->resourceManager(), clientSession->resourceManager());
        QCOMPARE(session->isoManager(), clientSession->isoManager());
        QCOMPARE(session->entryMaker(), clientSession->entryMaker());
        for (QObject* manager : std::initializer_list<QObject*>{
                 session->platformMonitor(), session->jobManager(), session->macAddressManager(),
                 session->catalogImporter(), session->entityEntryCatalog(), session->topologyEntryCatalog(),
                 session->topologyManager(), session->userManager(), session->aclManager(),
                 session->resourceManager(), session->isoManager(), session->entryMaker() })
            QVERIFY(manager);
        QVERIFY(session->entityInfoHash());
        QCOMPARE(session->entityInfoHash(), clientSession->topologyManager()->entityInfoHash());

        const VsrClient::MasterInformation* master = session->platformMonitor()->masterInformation();
        QVERIFY(master);
        QVERIFY(!session->masterKey().isEmpty());
        QCOMPARE(session->masterKey(), master->key());
        QCOMPARE(session->masterVersionInfo().version, master->versionInfo().version);
        QCOMPARE(session->masterVersionInfo().revision, master->versionInfo().revision);
        QVERIFY(session->macAddressManager()->vendorList());
        QCOMPARE(session->macAddressVendors(), *session->macAddressManager()->vendorList());

        // The file-storage maps are copies.
        QMap<QString, QString> entityStorages = session->entityFileStorages();
        QMap<QString, QString> topologyStorages = session->topologyFileStorages();
        QVERIFY(!entityStorages.isEmpty());
        QVERIFY(!topologyStorages.isEmpty());
        entityStorages.insert(QStringLiteral("changed"), QStringLiteral("here"));
        topologyStorages.clear();
        QCOMPARE(session->entityFileStorages(), clientSession->entityFileStorages());
        QVERIFY(!session->entityFileStorages().contains(QStringLiteral("changed")));
        QVERIFY(!session->topologyFileStorages().isEmpty());

        // While a session exists, create() returns it and leaves the given
        // helper alone.
        LoggedInClient other;
        QVERIFY2(other.logIn(_framework), qPrintable(other.errorString));
        QCOMPARE(CapronaSession::create(other.helper, nullptr), session);
        QVERIFY(other.helper->isConnected());
        QVERIFY(session->sessionHelper() != other.helper.data());
        QCOMPARE(VsrClient::Session::instance(), clientSession);
    }

    // The user's disconnect: disconnected() is delivered while instance()
    // still returns the session; right after, the session is gone from
    // instance(), has no administrator and no helper; a second disconnect()
    // does nothing.
    void disconnect()
    {
        LoggedInClient client;
        CapronaSession* created = createSession(client);
        QVERIFY2(created, qPrintable(client.errorString));
        QPointer<CapronaSession> session = created;
        QPointer<VsrClient::Session> clientSession = VsrClient::Session::instance();

        QList<CapronaSession*> instanceDuringDelivery;
        QList<bool> administratorDuringDelivery;
        connect(session, &CapronaSession::disconnected, this, [&] {
            instanceDuringDelivery << CapronaSession::instance();
            administratorDuringDelivery << (session->topologyAdministrator() != nullptr);
        });
        QSignalSpy disconnected(session.data(), &CapronaSession::disconnected);

        session->disconnect();
        QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, LoadWait);
        QCOMPARE(instanceDuringDelivery, QList<CapronaSession*>{ created });
        QVERIFY(CapronaSession::instance() == nullptr);
        if (session) {
            QVERIFY(session->topologyAdministrator() == nullptr);
            QVERIFY(!session->isConnected());
            QCOMPARE(session->userName(), QString());
            QVERIFY(!session->currentUser());
            session->disconnect();
        }
        QCOMPARE(disconnected.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(session.isNull(), LoadWait);
        QTRY_VERIFY_WITH_TIMEOUT(clientSession.isNull(), LoadWait);
        QCOMPARE(disconnected.count(), 1);
    }

    // A session lost without the user's disconnect (the helper ends under
    // it) takes the same road; disconnect() on the ended session does
    // nothing.
    void sessionLost()
    {
        LoggedInClient client;
        QVERIFY2(client.logIn(_framework), qPrintable(client.errorString));
        QPointer<CapronaSession> session = CapronaSession::create(client.helper, &_mainWindow);
        QVERIFY(session);
        QSignalSpy disconnected(session.data(), &CapronaSession::disconnected);
        CapronaSession* seenInstance = nullptr;
        connect(session, &CapronaSession::disconnected, this, [&] { seenInstance = CapronaSession::instance(); });

        client.helper->destroy();
        QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, LoadWait);
        QCOMPARE(seenInstance, session.data());
        QVERIFY(CapronaSession::instance() == nullptr);
        if (session) {
            QVERIFY(!session->isConnected());
            session->disconnect();
        }
        QTRY_VERIFY_WITH_TIMEOUT(session.isNull(), LoadWait);
        QCOMPARE(disconnected.count(), 1);
        client.helper.clear();
    }

    // The user's disconnect whose end does not come (the helper is still
    // held elsewhere): the next create() ends the old session first and
    // makes a new one, with a client session of its own; the old helper's
    // late end reaches nobody.
    void slowEndIsNotResurrected()
    {
        LoggedInClient client;
        QVERIFY2(client.logIn(_framework), qPrintable(client.errorString));
        QSharedPointer<Korrin::SessionHelper> held = client.helper;
        QPointer<CapronaSession> old = CapronaSession::create(client.helper, &_mainWindow);
        client.helper.clear();
        QVERIFY(old);
        QPointer<VsrClient::Session> oldClientSession = VsrClient::Session::instance();
        QSignalSpy oldEnded(old.data(), &CapronaSession::disconnected);
        old->disconnect();
        QTest::qWait(100);
        QCOMPARE(oldEnded.count(), 0);
        QCOMPARE(CapronaSession::instance(), old.data());

        LoggedInClient next;
        CapronaSession* created = createSession(next);
        QVERIFY2(created, qPrintable(next.errorString));
        QVERIFY(created != old.data());
        QCOMPARE(oldEnded.count(), 1);
        QCOMPARE(CapronaSession::instance(), created);
        QVERIFY(created->isConnected());
        VsrClient::Session* clientSession = VsrClient::Session::instance();
        QVERIFY(clientSession && clientSession != oldClientSession.data());
        QCOMPARE(clientSession->parent(), created);
        QVERIFY(created->topologyManager());
        QVERIFY(created->userManager());

        QSignalSpy createdEnded(created, &CapronaSession::disconnected);
        held.clear();
        QTRY_VERIFY_WITH_TIMEOUT(old.isNull(), LoadWait);
        QTRY_VERIFY_WITH_TIMEOUT(oldClientSession.isNull(), LoadWait);
        QCOMPARE(oldEnded.count(), 1);
        QCOMPARE(createdEnded.count(), 0);
        QCOMPARE(CapronaSession::instance(), created);
        QCOMPARE(VsrClient::Session::instance(), clientSession);
    }

    // A session deleted while connected (its parent window goes) takes the
    // client session with it and reports nothing.
    void deletedWhileConnected()
    {
        LoggedInClient client;
        CapronaSession* session = createSession(client);
        QVERIFY2(session, qPrintable(client.errorString));
        QSignalSpy disconnected(session, &CapronaSession::disconnected);
        delete session;
        QCOMPARE(disconnected.count(), 0);
        QVERIFY(CapronaSession::instance() == nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(VsrClient::Session::instance() == nullptr, LoadWait);
    }

    // Copies and updates of topology entries: through the catalog while the
    // topology is not open, through the open topology once it is.
    void topologyAdministrator()
    {
        TopologyAdministrator unset;
        QVERIFY(unset.cloneTopologyEntry(WebLabUuid, this) == nullptr);

        LoggedInClient client;
        CapronaSession* session = createSession(client);
        QVERIFY2(session, qPrintable(client.errorString));
        TopologyAdministrator* administrator = session->topologyAdministrator();
        VsrClient::TopologyEntryCatalog* catalog = session->topologyEntryCatalog();
        VsrClient::TopologyEntry* cached = catalog->topologyEntryByUuid(WebLabUuid);
        QVERIFY(cached);
        unset.updateTopologyEntry(cached);

        QVERIFY(administrator->cloneTopologyEntry(QStringLiteral("no-such-uuid"), this) == nullptr);

        // A copy of the catalog's entry, independent of it.
        QObject owner;
        VsrClient::TopologyEntry* copy = administrator->cloneTopologyEntry(WebLabUuid, &owner);
        QVERIFY(copy);
        QVERIFY(copy != cached);
        QCOMPARE(copy->parent(), &owner);
        QCOMPARE(copy->uuid(), WebLabUuid);
        QCOMPARE(copy->name(), cached->name());
        const QString catalogDescription = QStringLiteral("Edited in the catalog");
        QVERIFY(copy->changeDescription(catalogDescription));
        QVERIFY(cached->description() != catalogDescription);

        _control->clearCalls();
        administrator->updateTopologyEntry(copy);
        QTRY_COMPARE_WITH_TIMEOUT(cached->description(), catalogDescription, LoadWait);
        QVERIFY(operations(_control).contains(QStringLiteral("setACLsForCatalogItem")));

        // Once the topology is open, copies come from its entry and updates
        // go to it.
        QPointer<VsrClient::Topology> topology;
        bool answered = false;
        session->topologyManager()->loadTopologyByUUID(WebLabUuid, [&](VsrClient::Topology* loaded) {
            topology = loaded;
            answered = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(answered, LoadWait);
        QVERIFY(topology);
        QVERIFY(topology->entry());
        QVERIFY(topology->entry() != cached);

        VsrClient::TopologyEntry* openCopy = administrator->cloneTopologyEntry(WebLabUuid, &owner);
        QVERIFY(openCopy);
        QVERIFY(openCopy != topology->entry());
        const QString openDescription = QStringLiteral("Edited in the open topology");
        QVERIFY(openCopy->changeDescription(openDescription));
        _control->clearCalls();
        administrator->updateTopologyEntry(openCopy);
        QTRY_COMPARE_WITH_TIMEOUT(topology->entry()->description(), openDescription, LoadWait);
        const QStringList sent = operations(_control);
        QVERIFY2(sent.contains(QStringLiteral("updateEntry")), qPrintable(sent.join(QLatin1Char(' '))));
        QVERIFY(!sent.contains(QStringLiteral("setACLsForCatalogItem")));
        // The catalog's entry changes only when the topology is saved.
        QCOMPARE(cached->description(), catalogDescription);

        VsrClient::TopologyEntry* again = administrator->cloneTopologyEntry(WebLabUuid, nullptr);
        std::unique_ptr<VsrClient::TopologyEntry> againOwner(again);
        QVERIFY(again);
        QCOMPARE(again->description(), openDescription);
    }
};

QTEST_MAIN(tst_GcSession)
#include "tst_gcsession.moc"
