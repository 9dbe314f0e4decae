// Files against the local platform master, through the router: custom
// resources downloaded into the cache and read back as SVG, uploaded and
// removed; resource keys that are no file names; ISO images listed,
// uploaded and removed; a live capture streamed.
#include <ClientTestSupport.h>
#include <ImageFiles.h>
#include <LoggedInClient.h>
#include <MasterControl.h>

#include <libvsrclient/FileTransferClient.h>
#include <libvsrclient/IsoManager.h>
#include <libvsrclient/PrivateSessionAccessor.h>
#include <libvsrclient/ResourceManager.h>
#include <libvsrclient/Session.h>

#include <common/entity.h>
#include <common/proxies_customresourcemanager.h>
#include <common/proxies_isomanager.h>
#include <common/topology.h>
#include <common/topologycatalog.h>
#include <common/topologymanager.h>
#include <korrin/FileTransferClient.h>

#include <Ice/Ice.h>

#include <QDir>
#include <QDomDocument>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// Milliseconds, as QSignalSpy::wait and the QTRY macros take them. It is an upper bound: both
// return as soon as the signal or condition is there, so only a failing check costs the full 20
// seconds.
const int Wait = 20000;

} // namespace

// Runs the client library's managers against a real platform master. initTestCase brings up the
// framework, the logged-in client, the control connection and the library session, and the tests
// share them. Each test builds its own ResourceManager, IsoManager or FileTransferClient under a
// local QObject, so these go away when the test returns, also when a check returns early. Server
// behaviour is bent through _control, which can script an answer or fire a push; cleanup drops the
// scripts between tests. Signals arrive through the event loop, hence the spies and polling
// macros.
class tst_VcFiles : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    // Members are destroyed in reverse order of declaration, so the control connection and the
    // client go before the framework they talk to.
    LoggedInClient _client;
    MasterControl _control;
    // Set in initTestCase once Qt's test mode is on, and deleted recursively before and after the
    // run, so it must not hold a path from outside test mode.
    QString _cache;

    QSharedPointer<Vsr::ProxyCustomResourceManager> resourceProxy()
    {
        // Each call makes a fresh proxy registered with the client's object adapter. The shared
        // pointer runs deleteQIceObjectProxy instead of a plain delete when the last reference is
        // dropped.
        return QSharedPointer<Vsr::ProxyCustomResourceManager>(
            new Vsr::ProxyCustomResourceManager(_client.platformMaster()->getCustomResourceManager(),
                                                _client.helper->objectAdapter()),
            deleteQIceObjectProxy);
    }

    QSharedPointer<Vsr::ProxyIsoManager> isoProxy()
    {
        return QSharedPointer<Vsr::ProxyIsoManager>(
            new Vsr::ProxyIsoManager(_client.platformMaster()->getIsoManager(), _client.helper->objectAdapter()),
            deleteQIceObjectProxy);
    }

    // A resource manager that has loaded.
    VsrClient::ResourceManager* loadedResources(QObject* parent)
    {
        // The parent owns the manager, so the null returned on a timeout leaks nothing: the
        // manager that did not load is deleted along with the parent.
        auto* manager = new VsrClient::ResourceManager(parent);
        // The spy has to exist before load() is called. wait() counts only emissions that arrive
        // after it starts, so this also relies on loaded coming from the event loop and not from
        // within load().
        QSignalSpy loaded(manager, &VsrClient::ResourceManager::loaded);
        manager->load(resourceProxy());
        return loaded.wait(Wait) ? manager : nullptr;
    }

    // The counterpart of loadedResources for ISO images: null if loaded does not come within Wait,
    // and the parent owns the manager in either case.
    VsrClient::IsoManager* loadedIsos(QObject* parent)
    {
        auto* manager = new VsrClient::IsoManager(parent);
        QSignalSpy loaded(manager, &VsrClient::IsoManager::loaded);
        manager->load(isoProxy());
        return loaded.wait(Wait) ? manager : nullptr;
    }

    // Fires a push with one string argument until spy has seen it: a
    // manager subscribes once loaded, and a push fired before the
    // subscription reaches the server is lost.
    bool fireUntilReceived(const char* identity, const char* signal, const QString& value, QSignalSpy& spy)
    {
        // The push may go out several times before the spy notices one, so callers must accept
        // repeats: they look at the spy's first entry or compare counts, and do not expect exactly
        // one signal.
        return fireUntilHeard([&] { _control->fireSignal(identity, signal, { MasterControl::argument(value) }); },
                              spy, 20, 1000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // This has to come before writableLocation(): test mode redirects the standard paths, and
        // the removal two lines down would otherwise empty the user's own cache directory.
        QStandardPaths::setTestModeEnabled(true);
        _cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QDir(_cache).removeRecursively();

        // An empty string means everything started; any other text is the reason, and it becomes
        // the failure message of the test.
        const QString failure = startWithControl(_framework, _client, _control);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // The session gives the library its object adapter.
        VsrClient::SessionLoader::instance()->load(_client.helper, nullptr);
        // Checked before it is dereferenced on the next line. The streaming tests later take their
        // object adapter from this same accessor.
        QVERIFY(VsrClient::PrivateSessionAccessor::instance());
        QVERIFY(VsrClient::PrivateSessionAccessor::instance()->objectAdapter());
        // The session's own resource manager shares the cache: the tests
        // start once it has filled it.
        VsrClient::Session* session = VsrClient::SessionLoader::instance()->session();
        // The manager can still be null while the session loads, so the condition tests the
        // pointer first on each poll. Without this wait, a test that inspects the cache could meet
        // the session's own download of logo.svg half way.
        QTRY_VERIFY_WITH_TIMEOUT(session->resourceManager()
                                     && session->resourceManager()->resourceKeys().contains(QStringLiteral("logo.svg")),
                                 Wait);
    }

    // Qt Test calls this after each test function, failed ones included, so a scripted
    // getResourceKeys answer does not carry over into the next test's load.
    void cleanup()
    {
        // The proxy is tested first because the arrow operator goes through it.
        if (_control.proxy())
            _control->clearScripts();
    }

    void cleanupTestCase()
    {
        // The session is null if initTestCase gave up early, since Qt Test still calls
        // cleanupTestCase then. It is reached through the loader, so it has to be deleted before
        // the loader is.
        if (VsrClient::SessionLoader::instance()->session())
            delete VsrClient::SessionLoader::instance()->session();
        delete VsrClient::SessionLoader::instance();
        // Teardown runs against the order of the start: library objects first, then the login, the
        // control connection and finally the framework, so that nothing is closed while something
        // above it still uses it.
        _client.logOut();
        _control.close();
        _framework.stop();
        // Comes last, when the session's resource manager, which writes into this directory, is
        // gone.
        QDir(_cache).removeRecursively();
    }

    // The seeded logo lands in the private cache, whole, and reads back as
    // SVG text with a view box.
    void customResourceIsCachedAsSvg()
    {
        // Declared before the manager and the spies, so the spies are destroyed first and the
        // manager follows with its owner, whichever check ends the test.
        QObject owner;
        auto* manager = new VsrClient::ResourceManager(&owner);
        QSignalSpy loaded(manager, &VsrClient::ResourceManager::loaded);
        // Connected before load() because the resourceAdded signals for keys already on the server
        // are emitted while loading. loadedResources() would be too late for this, so the steps
        // are written out here.
        QSignalSpy added(manager, &VsrClient::ResourceManager::resourceAdded);
        manager->load(resourceProxy());
        QVERIFY(loaded.wait(Wait));
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(strings(added), QStringList{ QStringLiteral("logo.svg") });
        QCOMPARE(manager->resourceKeys(), QSet<QString>{ QStringLiteral("logo.svg") });

        const QString path = manager->resourceFilePath(QStringLiteral("logo.svg"));
        // The added slash makes this a test for being inside the directory: a sibling whose name
        // merely begins with the cache's name would pass a bare prefix comparison.
        QVERIFY(path.startsWith(QDir::cleanPath(_cache) + QLatin1Char('/')));
        QVERIFY(QFileInfo(path).size() > 0);
        // Neither group nor others may read the cache directory. Masking leaves only those two
        // bits, so the owner's permissions do not matter here.
        QCOMPARE(int(QFileInfo(_cache).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup)), 0);
        // Downloads are put in place complete: nothing else is left there.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{ QStringLiteral("logo.svg") });

        QDomDocument svg;
        QVERIFY(svg.setContent(manager->resourceSvg(QStringLiteral("logo.svg"))));
        QCOMPARE(svg.documentElement().tagName(), QStringLiteral("svg"));
        QVERIFY(!svg.documentElement().attribute(QStringLiteral("viewBox")).isEmpty());
        QCOMPARE(manager->resourceSvgs().keys(), QList<QString>{ QStringLiteral("logo.svg") });
        QVERIFY(!manager->resourcePixmap(QStringLiteral("logo.svg")).isNull());
    }

    // An uploaded PNG comes back through the server's push, is cached and
    // read as SVG wrapping its bytes; its removal takes it out again.
    void uploadedImageComesBackWrappedInSvg()
    {
        QObject owner;
        VsrClient::ResourceManager* manager = loadedResources(&owner);
        QVERIFY(manager);
        // Created after loading, so the logo.svg found during the load is not among the recorded
        // signals.
        QSignalSpy added(manager, &VsrClient::ResourceManager::resourceAdded);
        QSignalSpy deleted(manager, &VsrClient::ResourceManager::resourceDeleted);

        QTemporaryDir dir;
        const QByteArray bytes = ImageFiles::png(20, 10);
        const QString local = dir.filePath(QStringLiteral("badge.png"));
        QVERIFY(ImageFiles::write(local, bytes));
        QList<bool> answers;
        // The returned key is the file name without its directory. The callback only tells whether
        // the upload started; the resource itself appears later, through the server's push, which
        // is why the two are waited for separately.
        QCOMPARE(manager->uploadResource(local, [&answers](bool started) { answers.append(started); }),
                 QStringLiteral("badge.png"));
        QTRY_COMPARE_WITH_TIMEOUT(answers, QList<bool>{ true }, Wait);
        QTRY_VERIFY_WITH_TIMEOUT(strings(added).contains(QStringLiteral("badge.png")), Wait);
        QVERIFY(manager->resourceKeys().contains(QStringLiteral("badge.png")));
        QCOMPARE(manager->resourceSize(QStringLiteral("badge.png")), QSize(20, 10));

        QDomDocument svg;
        QVERIFY(svg.setContent(manager->resourceSvg(QStringLiteral("badge.png"))));
        const QDomElement image = svg.documentElement().firstChildElement(QStringLiteral("image"));
        // The view box follows from the picture's size: a PNG of 20 by 10 pixels gives "0 0 20
        // 10".
        QCOMPARE(svg.documentElement().attribute(QStringLiteral("viewBox")), QStringLiteral("0 0 20 10"));
        // Comparing with the Base64 of the written bytes shows that the PNG is embedded unchanged,
        // not decoded and encoded again. The attribute is looked up with its prefix because
        // setContent is called without namespace processing.
        QCOMPARE(image.attribute(QStringLiteral("xlink:href")),
                 QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64()));

        // Emptied so that the single true expected below can only be the answer to the deletion.
        answers.clear();
        manager->deleteResource(QStringLiteral("badge.png"), [&answers](bool started) { answers.append(started); });
        QTRY_COMPARE_WITH_TIMEOUT(answers, QList<bool>{ true }, Wait);
        QTRY_COMPARE_WITH_TIMEOUT(strings(deleted), QStringList{ QStringLiteral("badge.png") }, Wait);
        QVERIFY(!manager->resourceKeys().contains(QStringLiteral("badge.png")));
        // The session's manager follows the same pushes into the same cache.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(graphicsPath(QStringLiteral("badge.png"))), Wait);
    }

    // Keys that are no plain file names are neither fetched nor written,
    // and loading still completes once every listed key is answered;
    // and a deletion pushed for one removes nothing outside the cache's
    // graphics folder.
    void hostileKeysStayOutOfTheCache()
    {
        // "ghost.svg" is listed but not served: its empty answer counts too.
        const Korrin::StringList keys = { QStringLiteral("logo.svg"), QStringLiteral("../escape.svg"),
                                          QStringLiteral("sub/inner.svg"), QStringLiteral(".."),
                                          QStringLiteral("ghost.svg") };
        // Replaces the server's answer to getResourceKeys until cleanup clears the scripts;
        // fetching the individual resources is not scripted.
        _control->scriptResult("CustomResourceManager", "getResourceKeys", _control.marshalled(keys));
        // Three warnings for five keys: "../escape.svg", "sub/inner.svg" and ".." are turned down,
        // while "logo.svg" is cached and "ghost.svg" is a plain name that merely gets an empty
        // answer. Qt Test fails the function if an announced message does not come, so the count
        // is checked as well.
        for (int i = 0; i < 3; ++i)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is not cached")));
        QObject owner;
        VsrClient::ResourceManager* manager = loadedResources(&owner);
        QVERIFY(manager);
        QCOMPARE(manager->resourceKeys(), QSet<QString>{ QStringLiteral("logo.svg") });
        QVERIFY(!QFileInfo::exists(VsrClient::ResourceManager::resourcesDirectory() + QStringLiteral("/escape.svg")));
        QVERIFY(!QFileInfo::exists(graphicsPath(QStringLiteral("sub"))));

        // Placed one level above the graphics folder, just where "../victim.svg" would lead if the
        // pushed key were joined to that folder's path.
        const QString victim = VsrClient::ResourceManager::resourcesDirectory() + QStringLiteral("/victim.svg");
        QVERIFY(ImageFiles::write(victim, "<svg/>"));
        QSignalSpy deleted(manager, &VsrClient::ResourceManager::resourceDeleted);
        QVERIFY(fireUntilReceived("CustomResourceManager", "resourceDeleted(QString)", QStringLiteral("../victim.svg"),
                                  deleted));
        // The signal still passes the key on unaltered; what the manager holds back is only the
        // file operation. The first entry is read because the push may have been heard more than
        // once.
        QCOMPARE(deleted.first().at(0).toString(), QStringLiteral("../victim.svg"));
        QVERIFY(QFileInfo::exists(victim));
        QFile::remove(victim);
    }

    // A key list that fails counts as answered: loading completes empty.
    void failedKeyListStillLoads()
    {
        _control->scriptException("CustomResourceManager", "getResourceKeys", "::Vsr::VsrError", "disk gone");
        // Announces the log message and also demands it: the test fails if the exception is
        // swallowed without being logged.
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("Unhandled Exception .* in begin_getResourceKeys")));
        QObject owner;
        VsrClient::ResourceManager* manager = loadedResources(&owner);
        QVERIFY(manager);
        QVERIFY(manager->resourceKeys().isEmpty());
    }

    // The ISO store's lists, an upload reported percent by percent up to
    // the server's push, and a removal.
    void isoListUploadAndRemoval()
    {
        QObject owner;
        VsrClient::IsoManager* manager = loadedIsos(&owner);
        QVERIFY(manager);
        QCOMPARE(manager->isoStorages(), QStringList{ QStringLiteral("isos") });
        // ISO paths are written as the storage name, a colon and slash, then the file name, so
        // "isos" from isoStorages() is the prefix here.
        QVERIFY(manager->isoFiles().contains(QStringLiteral("isos:/debian-12-netinst.iso")));
        QVERIFY(manager->isoFiles().contains(QStringLiteral("isos:/alpine-3.19.iso")));

        QSignalSpy progress(manager, &VsrClient::IsoManager::isoUploadProgressed);
        QSignalSpy added(manager, &VsrClient::IsoManager::isoFileAdded);
        QSignalSpy removed(manager, &VsrClient::IsoManager::isoFileRemoved);
        QTemporaryDir dir;
        const QString local = dir.filePath(QStringLiteral("tiny.iso"));
        // The size is chosen for the percentages checked below: large enough for more than one
        // progress report before the end.
        QVERIFY(ImageFiles::write(local, QByteArray(2500000, 'c')));
        const QString path = QStringLiteral("isos:/tiny.iso");
        QList<bool> answers;
        manager->uploadIso(local, path, [&answers](bool started) { answers.append(started); });
        // Uploading from the request on, until the transfer has finished.
        QVERIFY(manager->isUploading(path));
        QTRY_COMPARE_WITH_TIMEOUT(answers, QList<bool>{ true }, Wait);
        QTRY_COMPARE_WITH_TIMEOUT(strings(added), QStringList{ path }, Wait);
        // Polled on its own, since the server's push and the end of the transfer are separate
        // events and either may be seen first.
        QTRY_VERIFY_WITH_TIMEOUT(!manager->isUploading(path), Wait);
        // Exactly one entry: the upload must not add the path to the list on its own in addition
        // to the push.
        QCOMPARE(manager->isoFiles().count(path), 1);
        QList<int> percents;
        for (const QList<QVariant>& arguments : qAsConst(progress)) {
            QCOMPARE(arguments.at(0).toString(), path);
            percents.append(arguments.at(1).toInt());
        }
        // The values fit steps of 1048576 bytes, rounded down: 1048576 of 2500000 is 41.9 percent,
        // 2097152 is 83.8, and the rest completes 100. Changing the file size or the step changes
        // this list.
        QCOMPARE(percents, (QList<int>{ 41, 83, 100 }));

        answers.clear();
        manager->removeIso(path, [&answers](bool done) { answers.append(done); });
        QTRY_COMPARE_WITH_TIMEOUT(answers, QList<bool>{ true }, Wait);
        QTRY_COMPARE_WITH_TIMEOUT(strings(removed), QStringList{ path }, Wait);
        // Checked without polling, because the list has to be up to date by the time
        // isoFileRemoved is emitted.
        QVERIFY(!manager->isoFiles().contains(path));
    }

    // A receiver of the progress may itself cause the progress of an
    // upload to be handled again (here: the same transfer reporting once
    // more while the first report is delivered) without blocking.
    void isoProgressReceiverMayReenter()
    {
        QObject owner;
        VsrClient::IsoManager* manager = loadedIsos(&owner);
        QVERIFY(manager);
        QTemporaryDir dir;
        const QString local = dir.filePath(QStringLiteral("nested.iso"));
        QVERIFY(ImageFiles::write(local, QByteArray(1500000, 'n')));
        QList<int> percents;
        bool reentered = false;
        connect(manager, &VsrClient::IsoManager::isoUploadProgressed, &owner,
                [manager, &percents, &reentered](const QString&, int progress) {
                    percents.append(progress);
                    // The manager is the parent of its running transfers, so they can be found as
                    // children. Exactly one is expected, as this test starts a single upload.
                    const auto transfers = manager->findChildren<VsrClient::FileTransferClient*>();
                    if (!reentered && progress < 100 && transfers.size() == 1) {
                        // Set before emitting: the emission runs this same lambda again within the
                        // current call, and without the flag it would recurse endlessly.
                        reentered = true;
                        // Emitted from the transfer and not the manager, so that the manager's own
                        // handling of progress is entered a second time while its first signal is
                        // still being delivered.
                        Q_EMIT transfers.first()->transferProgression(progress);
                    }
                });
        QSignalSpy added(manager, &VsrClient::IsoManager::isoFileAdded);
        manager->uploadIso(local, QStringLiteral("isos:/nested.iso"), [](bool) {});
        QTRY_COMPARE_WITH_TIMEOUT(strings(added), QStringList{ QStringLiteral("isos:/nested.iso") }, Wait);
        QVERIFY(reentered);
        // 1048576 of 1500000 bytes is 69.9 percent, rounded down to 69. It appears twice, once for
        // the real report and once for the nested one, followed by the final 100.
        QCOMPARE(percents, (QList<int>{ 69, 69, 100 }));
        // Removed directly on the server, so the store holds no nested.iso for the tests that
        // follow.
        QVERIFY(_client.platformMaster()->getIsoManager()->removeIso(QStringLiteral("isos:/nested.iso")));
    }

    // Refusals reach the callback as false and are logged.
    void isoRefusals()
    {
        QObject owner;
        VsrClient::IsoManager* manager = loadedIsos(&owner);
        QVERIFY(manager);
        QTemporaryDir dir;
        const QString local = dir.filePath(QStringLiteral("notes.txt"));
        QVERIFY(ImageFiles::write(local, "text"));
        QList<bool> answers;
        // The local path is escaped because its dots would otherwise match any character. The
        // closing ".+" insists that some reason is given after the path.
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("^Failed to get a valid file transfer proxy for file ")
                                                + QRegularExpression::escape(local) + QStringLiteral(": .+")));
        manager->uploadIso(local, QStringLiteral("isos:/notes.txt"), [&answers](bool started) { answers.append(started); });
        QTRY_COMPARE_WITH_TIMEOUT(answers, QList<bool>{ false }, Wait);
        // A refused upload must also take back the uploading state, which is set as soon as the
        // request is made.
        QVERIFY(!manager->isUploading(QStringLiteral("isos:/notes.txt")));

        answers.clear();
        QTest::ignoreMessage(QtCriticalMsg, "Unable to delete iso file isos:/missing.iso");
        manager->removeIso(QStringLiteral("isos:/missing.iso"), [&answers](bool done) { answers.append(done); });
        QTRY_COMPARE_WITH_TIMEOUT(answers, QList<bool>{ false }, Wait);

        // An upload that starts but cannot read its file is logged, not
        // left hanging; the server keeps nothing of it.
        answers.clear();
        // Only the path is made and no file is written, so opening it has to fail.
        const QString gone = dir.filePath(QStringLiteral("gone.iso"));
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(QStringLiteral("Upload of ISO file isos:/gone.iso failed: "
                                                                      "File %1 cannot be opened").arg(gone)));
        manager->uploadIso(gone, QStringLiteral("isos:/gone.iso"), [&answers](bool started) { answers.append(started); });
        // The answer is true although the upload fails: it reports that the server granted the
        // transfer, and the local file is opened only after that.
        QTRY_COMPARE_WITH_TIMEOUT(answers, QList<bool>{ true }, Wait);
        // Waits until the failed transfer object has been deleted; the checks below then see the
        // final state.
        QTRY_VERIFY_WITH_TIMEOUT(manager->findChildren<VsrClient::FileTransferClient*>().isEmpty(), Wait);
        QVERIFY(!manager->isUploading(QStringLiteral("isos:/gone.iso")));
        // Asks the server itself, since the manager's list could lack the file while the store
        // still kept it.
        QVERIFY(!_client.platformMaster()->getIsoManager()->getIsos().contains(QStringLiteral("isos:/gone.iso")));
    }

    // The list follows the pushes as they come: a path pushed twice is
    // listed twice, and one removal takes out both.
    void isoPushes()
    {
        QObject owner;
        VsrClient::IsoManager* manager = loadedIsos(&owner);
        QVERIFY(manager);
        const QString path = QStringLiteral("isos:/pushed.iso");
        QSignalSpy added(manager, &VsrClient::IsoManager::isoFileAdded);
        QSignalSpy removed(manager, &VsrClient::IsoManager::isoFileRemoved);
        QVERIFY(fireUntilReceived("IsoManager", "isoAdded(QString)", path, added));
        // One firing is enough here, as the push heard above proves that the subscription is in
        // place.
        _control->fireSignal("IsoManager", "isoAdded(QString)", { MasterControl::argument(path) });
        // The count is compared with the number of signals, not with 2, because fireUntilReceived
        // may have fired more than once. With one push heard there and one here, both sides are 2.
        QTRY_VERIFY_WITH_TIMEOUT(manager->isoFiles().count(path) == added.size() && added.size() >= 2, Wait);
        _control->fireSignal("IsoManager", "isoRemoved(QString)", { MasterControl::argument(path) });
        QVERIFY(removed.wait(Wait));
        // A single signal, however many entries of the path the removal took out.
        QCOMPARE(strings(removed), QStringList{ path });
        QVERIFY(!manager->isoFiles().contains(path));
    }

    // A running capture streams its file block by block until it is
    // stopped.
    void liveCaptureStreams()
    {
        const Vsr::MasterPrx master = _client.platformMaster();
        const Vsr::TopologyCatalogPrx catalog = master->getTopologyCatalog();
        // Zero stands for not found, which the QVERIFY after the loop relies on.
        Ice::Long webLab = 0;
        for (const Ice::Long id : catalog->getEntries()) {
            const Vsr::TopologyEntryPtr entry = catalog->getTopologyEntry(id);
            if (entry && entry->name == QLatin1String("Web lab"))
                webLab = id;
        }
        QVERIFY(webLab);
        const Vsr::TopologyPrx topology = master->getTopologyManager()->loadTopology(webLab);
        QVERIFY(topology);
        Vsr::CapturePrx capture;
        Vsr::CaptureJobOptions options;
        options.interfaces.append(-1);
        const Vsr::LongEntityMap entities = topology->getEntities();
        for (const Vsr::EntityPrx& entity : entities) {
            // Entities that cannot capture answer with a VsrError, or may yield a null capture; in
            // both cases the loop tries the next one and stops at the first that works.
            try {
                capture = entity->getCaptureById(entity->startCapture(options));
            } catch (const Vsr::VsrError&) {
                continue;
            }
            if (capture)
                break;
        }
        QVERIFY2(capture, "no entity of the topology captures");
        const Korrin::FileTransferPrx live = capture->download(true);
        QVERIFY(live);

        QObject owner;
        auto* transfer = new VsrClient::FileTransferClient(
            new Korrin::FileTransferClient(live, VsrClient::PrivateSessionAccessor::instance()->objectAdapter()),
            QStringLiteral("capture.pcap"), &owner);
        // All three spies are attached before startStream(), so the first block, which holds the
        // file header, is not missed.
        QSignalSpy data(transfer, &VsrClient::FileTransferClient::availableStreamData);
        QSignalSpy finished(transfer, &VsrClient::FileTransferClient::transferFinished);
        QSignalSpy progress(transfer, &VsrClient::FileTransferClient::transferProgression);
        QVERIFY(transfer->startStream());
        QTRY_VERIFY_WITH_TIMEOUT(!data.isEmpty() && !data.first().at(0).toByteArray().isEmpty(), Wait);
        // A capture file starts with the pcap magic number.
        const QByteArray head = data.first().at(0).toByteArray().left(4);
        // Two magic values are accepted, each in either byte order, since the order depends on the
        // machine that wrote the capture. On a mismatch the bytes received are printed in
        // hexadecimal.
        QVERIFY2(head == QByteArray("\xd4\xc3\xb2\xa1") || head == QByteArray("\xa1\xb2\xc3\xd4")
                     || head == QByteArray("\x4d\x3c\xb2\xa1") || head == QByteArray("\xa1\xb2\x3c\x4d"),
                 head.toHex().constData());

        transfer->stopStream();
        // The end is reported through the event loop after stopStream() has returned, with the
        // name given to the constructor as its argument.
        QVERIFY(finished.wait(Wait));
        QCOMPARE(finished.at(0).at(0).toString(), QStringLiteral("capture.pcap"));
        // A stream reports no percentages, unlike the uploads above.
        QVERIFY(progress.isEmpty());
        capture->stop();
    }

    // A stop whose call fails returns at once and is reported, instead of
    // throwing into the caller.
    void failedStreamStopIsReported()
    {
        // ice_identity() only builds a proxy with another identity on the master's endpoints and
        // makes no call, and uncheckedCast() does not ask the server either. The missing object is
        // therefore first noticed by the stop request.
        const Ice::ObjectPrx missing =
            _client.helper->master()->ice_identity(Ice::stringToIdentity("no-such-transfer"));
        QObject owner;
        auto* transfer = new VsrClient::FileTransferClient(
            new Korrin::FileTransferClient(Korrin::FileTransferPrx::uncheckedCast(missing),
                                           VsrClient::PrivateSessionAccessor::instance()->objectAdapter()),
            QStringLiteral("capture.pcap"), &owner);
        QSignalSpy failed(transfer, &VsrClient::FileTransferClient::transferFailed);
        QSignalSpy finished(transfer, &VsrClient::FileTransferClient::transferFinished);
        transfer->stopStream();
        // Nothing may have been reported yet: the failure comes later through the event loop, not
        // from inside stopStream().
        QVERIFY(failed.isEmpty());
        QVERIFY(failed.wait(Wait));
        QCOMPARE(failed.first().first().toString(), QStringLiteral("The stream could not be stopped"));
        QVERIFY(finished.isEmpty());
    }
};

// Runs the private slots in the order they are declared, around the init and cleanup slots. The
// moc file is included below because a class with Q_OBJECT defined in a source file needs its
// generated code in the same unit.
QTEST_MAIN(tst_VcFiles)
#include "tst_vcfiles.moc"
