// The client session end to end: a whole session loads against the local
// platform master through the router, as the GUI's session wrapper makes it;
// failed initial requests still end the loading; a disconnection tears the
// managers down in their order and the session goes.
#include <ClientTestSupport.h>
#include <LoggedInClient.h>
#include <LoopbackFramework.h>
#include <MasterControl.h>
#include <MessageRecorder.h>

#include <libvsrclient/ACLManager.h>
#include <libvsrclient/CatalogImporter.h>
#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/EntityInfoHash.h>
#include <libvsrclient/EntryMaker.h>
#include <libvsrclient/EntryPropertiesManager.h>
#include <libvsrclient/HSetManager.h>
#include <libvsrclient/IsoManager.h>
#include <libvsrclient/JobManager.h>
#include <libvsrclient/MacAddressManager.h>
#include <libvsrclient/PlatformMonitor.h>
#include <libvsrclient/PrivateSessionAccessor.h>
#include <libvsrclient/ResourceManager.h>
#include <libvsrclient/TopologyEntryCatalog.h>
#include <libvsrclient/TopologyManager.h>
#include <libvsrclient/TracerManager.h>
#include <libvsrclient/UserManager.h>
#include <libvsrclient/Session.h>

#include <common/master.h>
#include <korrin/SessionHelper.h>

#include <Glacier2/Session.h>
#include <Ice/Ice.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using VsrClient::PrivateSessionAccessor;
using VsrClient::Session;
using VsrClient::SessionLoader;

namespace
{

const int LoadWait = 30000;

// The managers the session has made, by name, in the order in which the
// session deletes them.
QList<QPair<QString, QObject*>> managersOf(Session* session)
{
    QList<QPair<QString, QObject*>> managers{
        { QStringLiteral("catalog importer"), static_cast<QObject*>(session->catalogImporter()) },
        { QStringLiteral("entity entry catalog"), static_cast<QObject*>(session->entityEntryCatalog()) },
        { QStringLiteral("entry properties manager"), static_cast<QObject*>(session->entryPropertiesManager()) },
        { QStringLiteral("job manager"), static_cast<QObject*>(session->jobManager()) },
        { QStringLiteral("MAC address manager"), static_cast<QObject*>(session->macAddressManager()) },
        { QStringLiteral("platform monitor"), static_cast<QObject*>(session->platformMonitor()) },
        { QStringLiteral("topology entry catalog"), static_cast<QObject*>(session->topologyEntryCatalog()) },
        { QStringLiteral("topology manager"), static_cast<QObject*>(session->topologyManager()) },
        { QStringLiteral("tracer manager"), static_cast<QObject*>(session->tracerManager()) },
        { QStringLiteral("user manager"), static_cast<QObject*>(session->userManager()) },
        { QStringLiteral("hierarchical set manager"), static_cast<QObject*>(session->hSetManager()) },
        { QStringLiteral("ACL manager"), static_cast<QObject*>(session->aclManager()) },
        { QStringLiteral("resource manager"), static_cast<QObject*>(session->resourceManager()) },
        { QStringLiteral("ISO manager"), static_cast<QObject*>(session->isoManager()) },
        { QStringLiteral("entry maker"), static_cast<QObject*>(session->entryMaker()) },
    };
    return managers;
}

} // namespace

class tst_VcSession : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    MasterControl _control;

    // Logs in and loads a whole session under the given parent.
    Session* loadSession(LoggedInClient& client, QObject* parent)
    {
        if (!client.logIn(_framework))
            return nullptr;
        return Session::create(client.helper, parent);
    }

    // Ends the session the way the GUI does when the user disconnects, and
    // waits until the session object is gone.
    bool endSession(LoggedInClient& client)
    {
        QPointer<Session> session = Session::instance();
        client.logOut();
        return QTest::qWaitFor([&] { return session.isNull(); }, LoadWait) && Session::instance() == nullptr;
    }

private slots:
    void initTestCase()
    {
        MessageRecorder::install();
        _framework.setControlEnabled(true);
        QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));
        QVERIFY(_control.open(_framework));
    }

    void cleanup()
    {
        if (_control.proxy())
            _control->clearScripts();
        QTRY_VERIFY_WITH_TIMEOUT(Session::instance() == nullptr, LoadWait);
    }

    void cleanupTestCase()
    {
        _control.close();
        _framework.stop();
    }

    // A whole session loads: create() returns it loaded and published, with
    // every manager and the session information holding the address of the
    // router this client reached.
    void wholeSessionLoads()
    {
        QVERIFY(Session::instance() == nullptr);
        LoggedInClient client;
        QObject wrapper;
        Session* session = loadSession(client, &wrapper);
        QVERIFY2(session, qPrintable(client.errorString));
        QCOMPARE(Session::instance(), session);
        QCOMPARE(session->parent(), &wrapper);
        QVERIFY(PrivateSessionAccessor::instance());
        QCOMPARE(PrivateSessionAccessor::instance()->session(), session);

        for (const auto& manager : managersOf(session)) {
            QVERIFY2(manager.second, qPrintable(manager.first));
            QCOMPARE(manager.second->parent(), session);
        }

        // A second create() returns the same session at once.
        QCOMPARE(Session::create(client.helper, &wrapper), session);

        const Korrin::SessionInfo info = session->sessionInfo();
        QCOMPARE(info.serverAddress, QStringLiteral("127.0.0.1"));
        QCOMPARE(info.userId, client.helper->currentUser()->id);
        QVERIFY(session->currentUser());
        QCOMPARE(session->currentUser()->name, _framework.adminName());
        QVERIFY(!session->entityFileStorages().isEmpty());
        QVERIFY(!session->topologyFileStorages().isEmpty());

        QVERIFY(endSession(client));
    }

    // While the session loads, the library reaches it through the accessor
    // only; the accessor gives one adapter, the helper's own.
    void accessorDuringLoading()
    {
        LoggedInClient client;
        QVERIFY2(client.logIn(_framework), qPrintable(client.errorString));
        QObject wrapper;
        SessionLoader* loader = SessionLoader::instance();
        QSignalSpy completed(loader, &SessionLoader::completed);
        loader->load(client.helper, &wrapper);
        QVERIFY(loader->isLoading());
        Session* session = loader->session();
        QVERIFY(session);
        QVERIFY(Session::instance() == nullptr);
        QCOMPARE(PrivateSessionAccessor::instance()->session(), session);
        // loaded() comes once, after the topology manager, the last manager
        // made, has loaded.
        QList<bool> managersAtLoaded;
        connect(session, &Session::loaded, this, [&] {
            managersAtLoaded << (session->topologyManager() && session->topologyManager()->entityInfoHash()
                                 && session->entityEntryCatalog() && session->topologyEntryCatalog()
                                 && session->userManager() && session->platformMonitor());
        });
        const Ice::ObjectAdapterPtr adapter = PrivateSessionAccessor::instance()->objectAdapter();
        QVERIFY(adapter);
        QCOMPARE(PrivateSessionAccessor::instance()->objectAdapter(), adapter);
        QCOMPARE(adapter, client.helper->objectAdapter());
        QCOMPARE(PrivateSessionAccessor::instance()->communicator(), client.helper->communicator());

        QVERIFY(completed.wait(LoadWait));
        QVERIFY(loader->isCompleted());
        QCOMPARE(managersAtLoaded, QList<bool>{ true });
        // create() now publishes the loaded session without loading again.
        QCOMPARE(Session::create(client.helper, &wrapper), session);
        QCOMPARE(Session::instance(), session);

        QVERIFY(endSession(client));
        QVERIFY(PrivateSessionAccessor::instance() == nullptr);
    }

    void failedInitialRequest_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("entity catalog") << "getEntityCatalog";
        QTest::newRow("topology catalog") << "getTopologyCatalog";
        QTest::newRow("entry maker") << "getEntryMaker";
        QTest::newRow("user manager") << "getUserManager";
        QTest::newRow("topology manager") << "getTopologyManager";
        QTest::newRow("job manager") << "getJobManager";
    }

    // A failed initial request is logged and counted as answered: the
    // session still loads, without what depended on it.
    void failedInitialRequest()
    {
        QFETCH(QString, operation);
        LoggedInClient client;
        QVERIFY2(client.logIn(_framework), qPrintable(client.errorString));
        _control->scriptException("master", operation.toStdString(), "::Vsr::VsrError", "refused by the test");
        MessageRecorder::clear();

        QObject wrapper;
        Session* session = Session::create(client.helper, &wrapper);
        QVERIFY(session);
        QCOMPARE(Session::instance(), session);

        QVERIFY(logged(QtCriticalMsg, QStringLiteral("Caught Ice exception:")));

        if (operation == QLatin1String("getEntityCatalog")) {
            QVERIFY(session->entityEntryCatalog() == nullptr);
            QVERIFY(session->topologyManager() == nullptr);
            QVERIFY(session->entityFileStorages().isEmpty());
        } else if (operation == QLatin1String("getTopologyCatalog")) {
            QVERIFY(session->topologyEntryCatalog() == nullptr);
            QVERIFY(session->topologyFileStorages().isEmpty());
        } else if (operation == QLatin1String("getEntryMaker")) {
            QVERIFY(session->entryMaker() == nullptr);
        } else if (operation == QLatin1String("getUserManager")) {
            QVERIFY(session->userManager() == nullptr);
        } else if (operation == QLatin1String("getTopologyManager")
                   || operation == QLatin1String("getJobManager")) {
            QVERIFY(session->entityEntryCatalog() == nullptr);
            QVERIFY(session->topologyManager() == nullptr);
            QVERIFY(!session->entityFileStorages().isEmpty());
        }
        // What did not depend on the failed request is there.
        QVERIFY(session->platformMonitor());
        QVERIFY(session->catalogImporter());
        QVERIFY(endSession(client));
    }

    void nullServiceProxy_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("catalog importer") << "getCatalogImporter";
        QTest::newRow("entity catalog") << "getEntityCatalog";
        QTest::newRow("topology catalog") << "getTopologyCatalog";
    }

    // A service the master answers with a null proxy is missing for the
    // session, which still loads.
    void nullServiceProxy()
    {
        QFETCH(QString, operation);
        LoggedInClient client;
        QVERIFY2(client.logIn(_framework), qPrintable(client.errorString));
        if (operation == QLatin1String("getCatalogImporter"))
            _control->scriptResult("master", "getCatalogImporter", _control.marshalled(Vsr::CatalogImporterPrx()));
        else if (operation == QLatin1String("getEntityCatalog"))
            _control->scriptResult("master", "getEntityCatalog", _control.marshalled(Vsr::EntityCatalogPrx()));
        else
            _control->scriptResult("master", "getTopologyCatalog", _control.marshalled(Vsr::TopologyCatalogPrx()));
        QObject wrapper;
        Session* session = Session::create(client.helper, &wrapper);
        QVERIFY(session);
        if (operation == QLatin1String("getCatalogImporter")) {
            QVERIFY(session->catalogImporter() == nullptr);
        } else if (operation == QLatin1String("getEntityCatalog")) {
            QVERIFY(session->entityEntryCatalog() == nullptr);
            QVERIFY(session->entityFileStorages().isEmpty());
        } else {
            QVERIFY(session->topologyEntryCatalog() == nullptr);
            QVERIFY(session->topologyFileStorages().isEmpty());
        }
        QVERIFY(session->platformMonitor());
        QVERIFY(endSession(client));
    }

    // The catalogs' file-storage requests failing still let both catalogs
    // come, and the session load.
    void failedFileStorages()
    {
        LoggedInClient client;
        QVERIFY2(client.logIn(_framework), qPrintable(client.errorString));
        const std::string catalog = client.platformMaster()->getEntityCatalog()->ice_getIdentity().name;
        _control->scriptException(catalog, "getFileStorages", "::Vsr::VsrError", "refused by the test");
        QObject wrapper;
        Session* session = Session::create(client.helper, &wrapper);
        QVERIFY(session);
        QVERIFY(session->entityFileStorages().isEmpty());
        QVERIFY(!session->topologyFileStorages().isEmpty());
        QVERIFY(endSession(client));
    }

    // A second create() made while the first one waits gets the same
    // session once it has loaded.
    void nestedCreateWaitsForTheSame()
    {
        LoggedInClient client;
        QVERIFY2(client.logIn(_framework), qPrintable(client.errorString));
        QObject wrapper;
        Session* nested = nullptr;
        bool ran = false;
        QTimer::singleShot(0, this, [&] {
            ran = true;
            nested = Session::create(client.helper, &wrapper);
        });
        Session* session = Session::create(client.helper, &wrapper);
        QVERIFY(ran);
        QVERIFY(session);
        QCOMPARE(nested, session);
        QCOMPARE(Session::instance(), session);
        QVERIFY(endSession(client));
    }

    // A session disconnected while it loads ends the wait of create(),
    // which then has no session to give.
    void disconnectionWhileLoading()
    {
        LoggedInClient client;
        QVERIFY2(client.logIn(_framework), qPrintable(client.errorString));
        _control->scriptDelay("master", "getEntryMaker", 3000);
        QObject wrapper;
        QTimer::singleShot(300, this, [&] { client.logOut(); });
        QVERIFY(Session::create(client.helper, &wrapper) == nullptr);
        QVERIFY(Session::instance() == nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(wrapper.findChildren<Session*>().isEmpty(), LoadWait);

        // Nothing of it stays in the way of the next login.
        LoggedInClient again;
        QObject other;
        Session* session = loadSession(again, &other);
        QVERIFY2(session, qPrintable(again.errorString));
        QVERIFY(endSession(again));
    }

    // create() for a helper whose session has ended lets the framework's
    // exception through and leaves nothing half-loaded behind.
    void createWithoutOpenSession()
    {
        LoggedInClient client;
        QVERIFY2(client.logIn(_framework), qPrintable(client.errorString));
        const QSharedPointer<Korrin::SessionHelper> ended = client.helper;
        client.logOut();
        QObject wrapper;
        QVERIFY_EXCEPTION_THROWN(Session::create(ended, &wrapper), Glacier2::SessionNotExistException);
        QVERIFY(Session::instance() == nullptr);
        QVERIFY(wrapper.findChildren<Session*>().isEmpty());

        LoggedInClient again;
        Session* session = loadSession(again, &wrapper);
        QVERIFY2(session, qPrintable(again.errorString));
        QVERIFY(endSession(again));
    }

    // Disconnection: the session clears itself, says so once, and is
    // deleted; every getter is null from then on.
    void disconnectionTearsDown()
    {
        LoggedInClient client;
        QObject wrapper;
        Session* session = loadSession(client, &wrapper);
        QVERIFY2(session, qPrintable(client.errorString));
        QPointer<Session> guard(session);
        QSignalSpy disconnected(session, &Session::disconnected);
        QList<bool> nullAtSignal;
        connect(session, &Session::disconnected, this, [&] {
            nullAtSignal << (session->catalogImporter() == nullptr && session->entityEntryCatalog() == nullptr
                             && session->entryPropertiesManager() == nullptr && session->jobManager() == nullptr
                             && session->macAddressManager() == nullptr && session->platformMonitor() == nullptr
                             && session->topologyEntryCatalog() == nullptr && session->topologyManager() == nullptr
                             && session->tracerManager() == nullptr && session->userManager() == nullptr
                             && session->hSetManager() == nullptr && session->aclManager() == nullptr
                             && session->resourceManager() == nullptr && session->isoManager() == nullptr
                             && session->entryMaker() == nullptr && !session->currentUser()
                             && !PrivateSessionAccessor::instance()->objectAdapter());
            // Still published while it is being disconnected.
            nullAtSignal << (Session::instance() == session);
        });

        QStringList deleted;
        const QList<QPair<QString, QObject*>> managers = managersOf(session);
        QStringList expected;
        for (const auto& manager : managers) {
            QVERIFY2(manager.second, qPrintable(manager.first));
            expected << manager.first;
            const QString name = manager.first;
            connect(manager.second, &QObject::destroyed, this, [&deleted, name] { deleted << name; });
        }

        client.logOut();
        QCOMPARE(disconnected.count(), 1);
        QCOMPARE(deleted, expected);
        QCOMPARE(nullAtSignal, QList<bool>({ true, true }));
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), LoadWait);
        QVERIFY(Session::instance() == nullptr);
        QVERIFY(PrivateSessionAccessor::instance() == nullptr);
    }

    // clear() empties the session without a signal; the session stays
    // published until it is deleted.
    void clearEmptiesWithoutSignal()
    {
        LoggedInClient client;
        QObject wrapper;
        Session* session = loadSession(client, &wrapper);
        QVERIFY2(session, qPrintable(client.errorString));
        QSignalSpy disconnected(session, &Session::disconnected);
        session->clear();
        QVERIFY(!session->currentUser());
        QVERIFY(session->platformMonitor() == nullptr);
        QVERIFY(!PrivateSessionAccessor::instance()->communicator());
        QCOMPARE(disconnected.count(), 0);
        QCOMPARE(Session::instance(), session);
        delete session;
        QVERIFY(Session::instance() == nullptr);
        QVERIFY(PrivateSessionAccessor::instance() == nullptr);
        client.logOut();
    }
};

QTEST_MAIN(tst_VcSession)
#include "tst_vcsession.moc"
