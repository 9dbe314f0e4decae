// The entry maker against the local platform master: a new entry of each
// creatable kind, filled with its defaults, is sent through the maker's Qt
// proxy and lands in the entity catalog, from which the entry factory
// makes an entry of the same class again; a refused entry reaches the
// failure handler with the platform's reason and no success; the proxy
// outlives the maker while another owner keeps it.
#include "LoggedInClient.h"

#include <libvsrclient/DiodeEntry.h>
#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/EntryFactory.h>
#include <libvsrclient/EntryMaker.h>
#include <libvsrclient/SwitchEntry.h>
#include <libvsrclient/TopologyGateEntry.h>
#include <libvsrclient/WifiAPEntry.h>

#include <common/entitycatalog.h>
#include <common/entrymaker.h>
#include <common/master.h>
#include <QtIce/QIceObjectProxy.h>

#include <QPointer>
#include <QtTest>

#include <functional>

using namespace VsrClient;

typedef std::function<EntityEntry*(QObject*)> Maker;
Q_DECLARE_METATYPE(Maker)

namespace
{

const int AnswerWait = 20000;

// What one createEntry call answered.
struct Answer
{
    bool answered = false;
    bool succeeded = false;
    QString exception;
    QString message;
};

} // namespace

class TestEntryMaker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void create_data();
    void create();
    void refused_data();
    void refused();
    void proxyOutlivesMaker();

private:
    QSharedPointer<Vsr::ProxyEntryMaker> newProxy();
    // Sends the entry through the maker's proxy and waits for the answer
    // (answered stays false when none came in time).
    Answer send(Vsr::ProxyEntryMaker* proxy, const Vsr::EntryPtr& entry);
    // The catalog's entry of that name; null when none.
    Vsr::EntityEntryPtr catalogEntry(const QString& name);

    LoopbackFramework _framework;
    LoggedInClient _client;
};

void TestEntryMaker::initTestCase()
{
    QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));
    QVERIFY2(_client.logIn(_framework), qPrintable(_client.errorString));
}

void TestEntryMaker::cleanupTestCase()
{
    _client.logOut();
    _framework.stop();
}

QSharedPointer<Vsr::ProxyEntryMaker> TestEntryMaker::newProxy()
{
    const Vsr::EntryMakerPrx prx = _client.platformMaster()->getEntryMaker();
    return QSharedPointer<Vsr::ProxyEntryMaker>(new Vsr::ProxyEntryMaker(prx, _client.helper->objectAdapter()),
                                                 deleteQIceObjectProxy);
}

Answer TestEntryMaker::send(Vsr::ProxyEntryMaker* proxy, const Vsr::EntryPtr& entry)
{
    Answer answer;
    QObject context;
    proxy->begin_createEntry(
        entry, &context,
        [&answer]() {
            answer.answered = true;
            answer.succeeded = true;
        },
        [&answer](QSharedPointer<Ice::Exception> failure) {
            answer.answered = true;
            answer.exception = QString::fromStdString(failure->ice_id());
            if (const Vsr::VsrError* error = dynamic_cast<const Vsr::VsrError*>(failure.data()))
                answer.message = error->message;
        });
    (void)QTest::qWaitFor([&answer] { return answer.answered; }, AnswerWait);
    return answer;
}

Vsr::EntityEntryPtr TestEntryMaker::catalogEntry(const QString& name)
{
    const Vsr::EntityCatalogPrx catalog = _client.platformMaster()->getEntityCatalog();
    for (Ice::Long id : catalog->getEntries()) {
        const Vsr::EntityEntryPtr entry = catalog->getEntityEntry(id);
        if (entry && entry->name == name)
            return entry;
    }
    return nullptr;
}

// Each kind the wizard creates, with the defaults of a new entry and a
// name of its own.
void TestEntryMaker::create_data()
{
    QTest::addColumn<Maker>("maker");
    QTest::addColumn<QString>("kind");

    QTest::newRow("diode") << Maker([](QObject* p) { return new DiodeEntry(new Vsr::DiodeEntry, p); })
                           << "::Vsr::DiodeEntry";
    QTest::newRow("switch") << Maker([](QObject* p) { return new SwitchEntry(new Vsr::SwitchEntry, p); })
                            << "::Vsr::SwitchEntry";
    QTest::newRow("domain") << Maker([](QObject* p) { return new DomainEntry(new Vsr::DomainEntry, p); })
                            << "::Vsr::DomainEntry";
    QTest::newRow("Wi-Fi access point")
        << Maker([](QObject* p) {
               auto* entry = new WifiAPEntry(new Vsr::WifiAPEntry, p);
               entry->setDefaultValues();
               entry->setSsid(QStringLiteral("lab"));
               entry->setPassword(QStringLiteral("long enough"), false);
               return entry;
           })
        << "::Vsr::WifiAPEntry";
    QTest::newRow("topology gate") << Maker([](QObject* p) {
        auto* entry = new TopologyGateEntry(new Vsr::TopologyGateEntry, p);
        entry->setDefaultValues();
        entry->setNetwork(QStringLiteral("lab"));
        return entry;
    }) << "::Vsr::TopologyGateEntry";
}

void TestEntryMaker::create()
{
    QFETCH(Maker, maker);
    QFETCH(QString, kind);

    EntryMaker entryMaker(nullptr, newProxy());
    QObject owner;
    EntityEntry* entry = maker(&owner);
    entry->setDefaultValues();
    const QString name = QStringLiteral("%1 %2").arg(entry->name(), QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(entry->setName(name), 0);

    const Answer answer = send(entryMaker.proxy(), entry->entryPtr());
    QVERIFY2(answer.succeeded, qPrintable(answer.exception + QLatin1Char(' ') + answer.message));
    const Vsr::EntityEntryPtr stored = catalogEntry(name);
    QVERIFY(stored);
    QCOMPARE(QString::fromStdString(stored->ice_id()), kind);

    // Read back, the entry is of the same client class again.
    QScopedPointer<EntityEntry> readBack(EntryFactory::createEntry(stored, nullptr));
    QCOMPARE(readBack->metaObject(), entry->metaObject());
    QVERIFY(readBack->id() != 0);
    QCOMPARE(readBack->graphicWidth(), 128);
}

// Refusals carry the platform's reason in a Vsr::EntryCreationException;
// no success is reported.
void TestEntryMaker::refused_data()
{
    QTest::addColumn<Maker>("maker");
    QTest::addColumn<QString>("message");

    QTest::newRow("a kind that is not created")
        << Maker([](QObject* p) { return new EntityEntry(new Vsr::WireEntry, p); })
        << "Entries of this kind cannot be created";
    QTest::newRow("no name") << Maker([](QObject* p) {
        auto* entry = new DiodeEntry(new Vsr::DiodeEntry, p);
        entry->entityEntryPtr()->name = QStringLiteral("  ");
        return entry;
    }) << "The entry needs a name";

    // Disk images are files of the domain's folder: their names are plain
    // file names, one per disk.
    const auto domainWithDisks = [](const QStringList& names, const QString& type) {
        return Maker([names, type](QObject* p) {
            auto* entry = new DomainEntry(new Vsr::DomainEntry, p);
            entry->setDefaultValues();
            entry->setName(QStringLiteral("disks"));
            QList<Vsr::Disk> disks;
            for (const QString& name : names) {
                Vsr::Disk disk;
                disk.type = type;
                disk.source = name;
                disks << disk;
            }
            entry->domainEntryPtr()->disks = disks;
            return entry;
        });
    };
    const QString file = QStringLiteral("file");
    QTest::newRow("disk in the parent folder") << domainWithDisks({"../escape"}, file) << "Invalid disk name '../escape'";
    QTest::newRow("disk named ..") << domainWithDisks({".."}, file) << "Invalid disk name '..'";
    QTest::newRow("absolute disk") << domainWithDisks({"/etc/passwd"}, file) << "Invalid disk name '/etc/passwd'";
    QTest::newRow("backslash") << domainWithDisks({"..\\escape"}, file) << "Invalid disk name '..\\escape'";
    QTest::newRow("disk without a name") << domainWithDisks({""}, file) << "Invalid disk name ''";
    QTest::newRow("device disk") << domainWithDisks({"sda"}, QStringLiteral("block")) << "Invalid disk name 'sda'";
    QTest::newRow("two disks of one name") << domainWithDisks({"data", "data"}, file)
                                           << "Two disks have the name 'data'";
}

void TestEntryMaker::refused()
{
    QFETCH(Maker, maker);
    QFETCH(QString, message);

    EntryMaker entryMaker(nullptr, newProxy());
    QObject owner;
    EntityEntry* entry = maker(&owner);
    const Answer answer = send(entryMaker.proxy(), entry->entryPtr());
    QVERIFY(answer.answered);
    QVERIFY(!answer.succeeded);
    QCOMPARE(answer.exception, QStringLiteral("::Vsr::EntryCreationException"));
    QCOMPARE(answer.message, message);
}

// The session keeps its own copy of the proxy: deleting the maker leaves it
// usable.
void TestEntryMaker::proxyOutlivesMaker()
{
    QSharedPointer<Vsr::ProxyEntryMaker> sessionCopy = newProxy();
    QObject parent;
    QPointer<EntryMaker> entryMaker = new EntryMaker(&parent, sessionCopy);
    QCOMPARE(entryMaker->parent(), &parent);
    QCOMPARE(entryMaker->proxy(), sessionCopy.data());
    delete entryMaker;

    DiodeEntry entry(new Vsr::DiodeEntry);
    entry.setDefaultValues();
    entry.setName(QStringLiteral("after the maker"));
    const Answer answer = send(sessionCopy.data(), entry.entryPtr());
    QVERIFY2(answer.succeeded, qPrintable(answer.exception + QLatin1Char(' ') + answer.message));
    const Vsr::EntityEntryPtr stored = catalogEntry(QStringLiteral("after the maker"));
    QVERIFY(stored);
    QCOMPARE(QString::fromStdString(stored->ice_id()), QStringLiteral("::Vsr::DiodeEntry"));
}

QTEST_GUILESS_MAIN(TestEntryMaker)
#include "tst_vcentrymaker.moc"
