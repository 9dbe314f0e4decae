// Names and ids that clients send through the router and that become files
// of the platform: an entry id with text after its UUID never names a
// folder (deleting the entry leaves the master's working folder and the
// other entries' disks alone), and an exported archive is replaced only by
// the user who exported it.
#include "RoutedClient.h"

#include <LoopbackFramework.h>

#include <common/catalogimporter.h>
#include <common/entitycatalog.h>
#include <common/topologycatalog.h>
#include <korrin/hsetmanager.h>
#include <korrin/usermanager.h>

#include <Ice/Ice.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <tuple>

namespace
{

const QString DebianWebUuid = QStringLiteral("6f1c2a10-0000-4000-8000-000000000001");
const char* const SeededArchive = "sample-lab.vsa";

bool isCanonicalUuid(const QString& text)
{
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    return uuid.match(text).hasMatch();
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_LmPaths : public QObject
{
    Q_OBJECT

    // The master runs in a folder of its own, with a file that must stay.
    QTemporaryDir _workFolder;
    LoopbackFramework _framework;
    QScopedPointer<RoutedClient> _admin;
    QScopedPointer<RoutedClient> _alice;
    QScopedPointer<RoutedClient> _mallory;

    QString dataFolder(const QString& sub) const { return QDir(_framework.directory()).filePath("data/" + sub); }
    QString workFile() const { return _workFolder.filePath(QStringLiteral("keep")); }

    void addUser(Ice::Long set, const QString& name)
    {
        Korrin::UserPtr user = new Korrin::User;
        user->name = name;
        user->isEnabled = true;
        user->hSetId = set;
        QVERIFY(_admin->master->getUserManager()->addUser(user, "pw-" + name) > 0);
    }

    // A topology entry of client's own, with no entity; its UUID.
    QString addTopology(RoutedClient& client, const QString& name)
    {
        Vsr::TopologyEntryPtr topology = new Vsr::TopologyEntry;
        topology->name = name;
        const Vsr::TopologyCatalogPrx catalog = client.master->getTopologyCatalog();
        const Ice::Long id = catalog->addEntry(topology);
        const Vsr::EntryPtr added = id != 0 ? catalog->getEntry(id) : Vsr::EntryPtr();
        return added ? added->uuid : QString();
    }

    static Vsr::ArchiveDescriptorPtr topologyArchive(const QString& name, const QString& topologyUuid)
    {
        Vsr::ArchiveDescriptorPtr descriptor = new Vsr::ArchiveDescriptor;
        descriptor->name = name;
        Vsr::ArchiveTopologyRecord record;
        record.uuid = topologyUuid;
        descriptor->topologies.append(record);
        return descriptor;
    }

    static Vsr::EntityEntryDescriptorPtr entryArchive(const QString& uuid)
    {
        Vsr::EntityEntryDescriptorPtr descriptor = new Vsr::EntityEntryDescriptor;
        descriptor->entry.uuid = uuid;
        return descriptor;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(_workFolder.isValid());
        QFile keep(workFile());
        QVERIFY(keep.open(QIODevice::WriteOnly) && keep.write("keep") == 4);
        keep.close();
        // The master's working folder is the one it is started from.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(_workFolder.path()));
        const bool started = _framework.start();
        QDir::setCurrent(previous);
        QVERIFY2(started, qPrintable(_framework.errorString()));

        _admin.reset(new RoutedClient);
        _admin->login(_framework.routerEndpoint(), _framework.adminName(), _framework.adminPassword());
        // Users in a set of their own, holding no right on the platform.
        const Ice::Long set = _admin->master->getHSetManager()->addHSet(1, QStringLiteral("users"), QString());
        QVERIFY(set > 0);
        addUser(set, QStringLiteral("alice"));
        addUser(set, QStringLiteral("mallory"));
        _alice.reset(new RoutedClient);
        _alice->login(_framework.routerEndpoint(), QStringLiteral("alice"), QStringLiteral("pw-alice"));
        _mallory.reset(new RoutedClient);
        _mallory->login(_framework.routerEndpoint(), QStringLiteral("mallory"), QStringLiteral("pw-mallory"));
    }

    void cleanupTestCase()
    {
        _mallory.reset();
        _alice.reset();
        _admin.reset();
        _framework.stop();
    }

    void entryIdsAreExactlyUuids_data()
    {
        QTest::addColumn<QString>("uuid");
        const QString uuid = QStringLiteral("0b5e1c3a-1111-4222-8333-444455556666");
        QTest::newRow("parent folder after the UUID") << uuid + "/../x";
        QTest::newRow("300 letters after the UUID") << uuid + QString(300, 'a');
    }

    // Any user may add entries: one whose UUID carries more text gets a
    // UUID of the platform's, its disks live in that UUID's folder, and
    // deleting it takes that folder only.
    void entryIdsAreExactlyUuids()
    {
        QFETCH(QString, uuid);
        const Vsr::EntityCatalogPrx catalog = _mallory->master->getEntityCatalog();
        Vsr::SwitchEntryPtr switchEntry = new Vsr::SwitchEntry;
        switchEntry->name = QStringLiteral("switch");
        Vsr::DomainEntryPtr domain = new Vsr::DomainEntry;
        domain->name = QStringLiteral("domain");
        Vsr::Disk disk;
        disk.type = QStringLiteral("file");
        disk.source = QStringLiteral("disk0");
        domain->disks.append(disk);

        for (const Vsr::EntityEntryPtr& entry : QList<Vsr::EntityEntryPtr>{ switchEntry, domain }) {
            entry->uuid = uuid;
            const Ice::Long id = catalog->addEntry(entry);
            QVERIFY(id != 0);
            const Vsr::EntryPtr added = catalog->getEntry(id);
            QVERIFY(added);
            const QString disks = dataFolder("disks/" + added->uuid);
            QCOMPARE(QFileInfo::exists(disks + "/disk0"), entry == domain);

            QVERIFY(catalog->deleteEntry(added));
            QVERIFY2(QFileInfo::exists(workFile()), "the master's working folder was removed");
            QVERIFY(QFileInfo::exists(dataFolder("disks/" + DebianWebUuid + "/disk0")));
            QVERIFY(!QFileInfo::exists(disks));
            QVERIFY2(isCanonicalUuid(added->uuid), qPrintable(added->uuid));
        }
    }

    // Another user's export under the name of an existing archive is
    // refused and leaves that archive byte for byte; its owner exports
    // under it again, and the other user under a name of their own.
    void archivesAreReplacedOnlyByTheirOwner()
    {
        const QString alicesTopology = addTopology(*_alice, QStringLiteral("Alice's lab"));
        const QString mallorysTopology = addTopology(*_mallory, QStringLiteral("Mallory's lab"));
        QVERIFY(!alicesTopology.isEmpty() && !mallorysTopology.isEmpty());

        // An entry of alice's that the administrator lets mallory read too.
        Vsr::SwitchEntryPtr shared = new Vsr::SwitchEntry;
        shared->name = QStringLiteral("shared switch");
        const Ice::Long sharedId = _alice->master->getEntityCatalog()->addEntry(shared);
        QVERIFY(sharedId != 0);
        const Vsr::EntityCatalogPrx adminsCatalog = _admin->master->getEntityCatalog();
        Korrin::ACLList lists = adminsCatalog->getACLsForCatalogItem(sharedId);
        QCOMPARE(lists.size(), 1);
        Korrin::AccessControlList mallorys = lists.first();
        mallorys.subject = QStringLiteral("u.%1").arg(_mallory->userId());
        lists.append(mallorys);
        QVERIFY(adminsCatalog->setACLsForCatalogItem(sharedId, lists));
        const QString sharedUuid = _mallory->master->getEntityCatalog()->getEntry(sharedId)->uuid;

        const Vsr::CatalogImporterPrx alice = _alice->master->getCatalogImporter();
        const Vsr::CatalogImporterPrx mallory = _mallory->master->getCatalogImporter();
        QVERIFY(alice->exportData(topologyArchive(QStringLiteral("Topology-lab"), alicesTopology), false));
        QVERIFY(alice->exportData(entryArchive(sharedUuid), false));
        // A topology archive is written after the answer.
        QTRY_VERIFY_WITH_TIMEOUT(!contents(dataFolder("archives/Topology-lab.vsa")).isEmpty(), 5000);

        const QList<std::tuple<const char*, QString, Vsr::DescriptorPtr>> attempts{
            { "alice's topology archive", QStringLiteral("Topology-lab.vsa"),
              topologyArchive(QStringLiteral("Topology-lab"), mallorysTopology) },
            { "alice's export of an entry mallory reads", sharedUuid + ".vse", entryArchive(sharedUuid) },
            { "the platform's archive", QLatin1String(SeededArchive),
              topologyArchive(QStringLiteral("sample-lab"), mallorysTopology) },
        };
        QStringList replaced;
        for (const auto& attempt : attempts) {
            const QString path = dataFolder("archives/" + std::get<1>(attempt));
            const QByteArray before = contents(path);
            QVERIFY2(!before.isEmpty(), qPrintable(path));
            const bool answer = mallory->exportData(std::get<2>(attempt), false);
            if (answer || contents(path) != before) {
                replaced << QStringLiteral("%1 (answered %2)")
                                .arg(QLatin1String(std::get<0>(attempt)), answer ? "true" : "false");
            }
        }
        QVERIFY2(replaced.isEmpty(), qPrintable(replaced.join(QStringLiteral("; "))));

        QVERIFY(alice->exportData(topologyArchive(QStringLiteral("Topology-lab"), alicesTopology), false));
        QVERIFY(alice->exportData(entryArchive(sharedUuid), false));
        QVERIFY(mallory->exportData(topologyArchive(QStringLiteral("Topology-mallory"), mallorysTopology), false));
        const auto listed = [&mallory] {
            QStringList paths;
            for (const Vsr::ImportableArchivePtr& archive : mallory->getArchiveList()) {
                paths << archive->path;
            }
            return paths;
        };
        QTRY_COMPARE_WITH_TIMEOUT(listed(), (QStringList{ "Topology-lab.vsa", "Topology-mallory.vsa", SeededArchive }),
                                  5000);
    }
};

QTEST_GUILESS_MAIN(tst_LmPaths)
#include "tst_lmpaths.moc"
