// The live entities of the local master on loopback: every call goes through
// a real proxy of the entity host's making, and every event through the
// client's Qt proxy and its forwarder, as the client receives them. The
// nodes and MAC addresses are stand-ins of this file.
#include <localmaster/core/Platform.h>
#include <localmaster/entity/ConsoleSettings.h>
#include <localmaster/entity/EntityComponent.h>
#include <localmaster/entity/EntityI.h>
#include <localmaster/entity/ParentBoundProcess.h>
#include <localmaster/entity/QemuConsole.h>

#include <common/proxies_domain.h>
#include <common/proxies_entity.h>
#include <common/proxies_entityinfo.h>

#include <common/domain.h>
#include <common/entityfactory.h>
#include <common/hybridnetcard.h>
#include <common/wifiap.h>
#include <common/wire.h>

#include <TestCertificates.h>

#include <Ice/Ice.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QMutex>
#include <QSet>
#include <QSettings>
#include <QSharedPointer>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

using namespace LocalMaster;

// Puts the entry pointer type into Qt's meta-type system, so that a QVariant can hold it. The
// "entry" column of eachKindServesItsInterface_data and its QFETCH need this, and the macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Vsr::EntityEntryPtr)

namespace
{

// Bounded waits; a domain's start includes its console's.
const int WaitMs = 20000;

// A directory with the single node "node1" that records who was defined and undefined where, in
// call order. Tests compare the whole lists, so a second or a missing report of the same entity
// shows up as well. The mutex guards the appends, since the platform lives in a thread other than
// the test's.
class StandInNodes : public NodeDirectory
{
public:
    QStringList nodeNames() override { return { QStringLiteral("node1") }; }
    Vsr::NodeInfoMap nodeInfoMap() override { return Vsr::NodeInfoMap(); }
    Vsr::NodeInfoMap nodesFor(const Vsr::EntityEntryPtr&) override { return Vsr::NodeInfoMap(); }
    // The match is exact, so both "node9" and an empty name are unknown. The refused definitions
    // in refusedTransitionsLeaveTheStatus_data rest on this.
    bool hasNode(const QString& nodeName) override { return nodeName == QLatin1String("node1"); }
    void entityDefined(const QString& nodeName, Ice::Long entityId) override
    {
        QMutexLocker locker(&mutex);
        defined.append(qMakePair(nodeName, entityId));
    }
    void entityUndefined(const QString& nodeName, Ice::Long entityId) override
    {
        QMutexLocker locker(&mutex);
        undefined.append(qMakePair(nodeName, entityId));
    }

    QMutex mutex;
    QList<QPair<QString, Ice::Long>> defined;
    QList<QPair<QString, Ice::Long>> undefined;
};

// Hands out predictable addresses from a counter. setUp makes a new object each time, so the count
// restarts and a test can name the address it expects.
class StandInMacs : public MacAllocator
{
public:
    QString allocate() override
    {
        QMutexLocker locker(&mutex);
        // The counter is raised first and written as two hex digits padded with zero: the first
        // call gives 52:54:00:00:00:01, the tenth 52:54:00:00:00:0a.
        return QStringLiteral("52:54:00:00:00:%1").arg(++next, 2, 16, QLatin1Char('0'));
    }
    void release(const QString& mac) override
    {
        QMutexLocker locker(&mutex);
        // A released address is noted down but not handed out again, so the list shows exactly
        // what came back and in which order.
        released.append(mac);
    }

    QMutex mutex;
    int next = 0;
    QStringList released;
};

// A catalog of a few entries, keyed by id, with their locks.
class StandInEntries : public EntryStore
{
public:
    // Keeps the caller's pointer, not a copy, under the entry's own id. Set the id before adding:
    // a second entry with the same id replaces the first.
    void add(const Vsr::EntityEntryPtr& entry) { entries.insert(entry->id, entry); }

    // An unknown id gives a null pointer, the default value of the map. The object returned is the
    // stored one, unlike the copy that entityEntry gives.
    Vsr::EntryPtr entry(Ice::Long entryId) override { return entries.value(entryId); }
    Vsr::EntryPtr entryByUuid(const QString& uuid) override
    {
        for (const Vsr::EntityEntryPtr& entry : qAsConst(entries)) {
            if (entry->uuid == uuid) {
                return entry;
            }
        }
        return nullptr;
    }
    Vsr::EntityEntryPtr entityEntry(Ice::Long entryId) override
    {
        const Vsr::EntityEntryPtr entry = entries.value(entryId);
        // Returns a clone, so a caller can edit what it gets without changing the catalog. The
        // null check comes first because an unknown id leaves nothing to clone.
        return entry ? Vsr::EntityEntryPtr::dynamicCast(entry->ice_clone()) : nullptr;
    }
    Vsr::TopologyEntryPtr topologyEntry(Ice::Long) override { return nullptr; }
    Vsr::TopologyEntryPtr topologyEntryByUuid(const QString&) override { return nullptr; }
    bool storeEntry(const Vsr::EntryPtr& entry) override
    {
        const Vsr::EntityEntryPtr entity = Vsr::EntityEntryPtr::dynamicCast(entry);
        // Storing only replaces. Something that is not an entity entry, or whose id is not in the
        // catalog yet, is refused; new entries come in through add.
        if (!entity || !entries.contains(entity->id)) {
            return false;
        }
        entries.insert(entity->id, entity);
        return true;
    }
    Ice::Long addEntry(const Vsr::EntryPtr&, const Korrin::UserPtr&) override { return 0; }
    Ice::Long topologyFolder(const QString&) override { return 0; }
    bool removeEntry(Ice::Long) override { return false; }
    // One lock is kept for each entry, without a count: a second lock replaces the first, and a
    // single unlock removes it. An entry without a lock reads as NOLOCK.
    void lockEntry(Ice::Long entryId, Vsr::LockType lock) override { locks.insert(entryId, lock); }
    void unlockEntry(Ice::Long entryId) override { locks.remove(entryId); }
    Vsr::LockType lockOf(Ice::Long entryId) override { return locks.value(entryId, Vsr::NOLOCK); }
    QString diskFile(Ice::Long, const QString&) override { return QString(); }

    QMap<Ice::Long, Vsr::EntityEntryPtr> entries;
    QMap<Ice::Long, Vsr::LockType> locks;
};

// A new KVM domain entry at each call, so a test may change its own freely. The first card has no
// address and the second has one, which lets netcardsWithoutAddressGetOne tell an address given by
// the host from one that came with the entry.
Vsr::DomainEntryPtr domainEntry()
{
    Vsr::DomainEntryPtr entry = new Vsr::DomainEntry;
    entry->id = 501;
    entry->name = QStringLiteral("web");
    entry->domainType = QStringLiteral("kvm");
    Vsr::MachineNetcard first;
    first.index = 0;
    first.name = QStringLiteral("eth0");
    Vsr::MachineNetcard second;
    second.index = 1;
    second.name = QStringLiteral("eth1");
    second.macAddress = QStringLiteral("52:54:00:aa:bb:cc");
    // The map key repeats the card's own index. The two cards are also why the domain rows expect
    // two plugs.
    entry->netcards.insert(0, first);
    entry->netcards.insert(1, second);
    return entry;
}

// A new switch entry with as many ports as asked for. The port count becomes the plug count of the
// entity, so switchEntry(3) has the plugs 0, 1 and 2.
Vsr::EntityEntryPtr switchEntry(int ports = 4)
{
    Vsr::SwitchEntryPtr entry = new Vsr::SwitchEntry;
    entry->id = 502;
    entry->name = QStringLiteral("core switch");
    entry->portCount = ports;
    return entry;
}

// Turns the events of a statusChanged spy into a list in order of arrival. The status is argument
// 0 and travels as a plain Ice::Int, hence the cast back to the enum; argument 1 is the index of
// the change.
QList<Vsr::Status> statusesOf(const QSignalSpy& spy)
{
    QList<Vsr::Status> statuses;
    for (const QList<QVariant>& event : spy) {
        statuses.append(static_cast<Vsr::Status>(event.at(0).value<Ice::Int>()));
    }
    return statuses;
}

// A pushed struct argument, held in its variant under the platform's own
// type name.
template<class T>
T argument(const QVariant& value)
{
    // The variant's memory is read as a T without any check, so T must be the exact type of that
    // signal argument and the variant must not be empty. The result is a copy and may outlive the
    // event it came from.
    return *static_cast<const T*>(value.constData());
}

// Before the first event this is UNKNOWN rather than an out-of-range access, so a test can poll it
// right after asking for a change.
Vsr::Status lastStatus(const QSignalSpy& spy)
{
    return spy.isEmpty() ? Vsr::UNKNOWN : static_cast<Vsr::Status>(spy.last().at(0).value<Ice::Int>());
}

// A file that cannot be opened reads as empty text. Callers count on that for entries under /proc,
// where a process may end between the listing and the read.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The qemu processes this test process started, by pid.
QList<int> childQemus()
{
    // Walks the numeric folders of /proc and keeps the processes whose parent is this one and
    // whose name is qemu's. Other qemu processes on the machine have another parent and do not
    // disturb the tests.
    QList<int> pids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number) {
            continue;
        }
        // "pid (comm) state ppid ...": the name may hold spaces, not ")".
        const QString stat = readText(QStringLiteral("/proc/%1/stat").arg(pid));
        // For "4242 (qemu-system-x86) S 100 ..." the text after the last ")" and one space is "S
        // 100 ...", so field 0 is the state and field 1 the parent's pid, 100 here.
        const int close = stat.lastIndexOf(QLatin1Char(')'));
        const QStringList fields = stat.mid(close + 2).split(QLatin1Char(' '));
        // A process that ended meanwhile leaves empty text, hence close is -1 and the entry is
        // passed over. The name is compared without its "_64" because the kernel keeps just 15
        // characters of it, and "qemu-system-x86" is exactly that long.
        if (close > 0 && fields.size() > 1 && fields.at(1).toInt() == int(::getpid())
            && stat.contains(QLatin1String("(qemu-system-x86"))) {
            pids.append(pid);
        }
    }
    return pids;
}

// "address:port" of every TCP socket that process pid listens on, IPv4
// and IPv6.
QStringList listeningSockets(int pid)
{
    // The answer takes two steps: the descriptors of the process name its sockets by inode, then
    // the kernel's TCP tables tell which of those inodes listen and on which address. The tables
    // alone do not say which process owns a socket.
    QSet<QString> inodes;
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    // A socket's descriptor is a link to a name that does not exist as a file. QDir::System makes
    // the listing include such entries.
    for (const QString& fd : descriptors.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(descriptors.filePath(fd));
        // The link reads "socket:[12345]", which Qt resolves to a path below the descriptor
        // folder, so the last part is taken again here.
        const QString name = QFileInfo(target).fileName();
        if (name.startsWith(QLatin1String("socket:["))) {
            // Cuts the number out of "socket:[12345]": 8 characters come before it and one after
            // it, so of 14 characters the 5 from position 8 remain, "12345".
            inodes.insert(name.mid(8, name.size() - 9));
        }
    }
    QStringList sockets;
    for (const char* table : { "/proc/net/tcp", "/proc/net/tcp6" }) {
        const QStringList lines = readText(QLatin1String(table)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The first line of each table holds the column titles and is skipped.
        for (const QString& line : lines.mid(1)) {
            const QStringList fields = line.simplified().split(QLatin1Char(' '));
            // sl local rem st tx:rx tr:when retrnsmt uid timeout inode; 0A is LISTEN.
            if (fields.size() < 10 || fields.at(3) != QLatin1String("0A") || !inodes.contains(fields.at(9))) {
                continue;
            }
            const QStringList local = fields.at(1).split(QLatin1Char(':'));
            // The address in the kernel's byte order, 32 bits at a time.
            QByteArray bytes = QByteArray::fromHex(local.at(0).toLatin1());
            for (int word = 0; word + 4 <= bytes.size(); word += 4) {
                std::reverse(bytes.begin() + word, bytes.begin() + word + 4);
            }
            // Four bytes are an IPv4 address, passed as a number in host order. Otherwise the
            // bytes are taken as the 16 of an IPv6 address, already in network order after the
            // loop.
            const QHostAddress address = bytes.size() == 4
                ? QHostAddress(qFromBigEndian<quint32>(bytes.constData()))
                : QHostAddress(reinterpret_cast<const quint8*>(bytes.constData()));
            // The port is in hex as well: "170C" gives 5900. IPv6 addresses get no brackets, so a
            // listener on ::1 reads "::1:5900"; consoleServesWhatItsRecordSays builds its expected
            // text the same way.
            sockets << QStringLiteral("%1:%2").arg(address.toString()).arg(local.at(1).toUInt(nullptr, 16));
        }
    }
    return sockets;
}

} // namespace

// Runs each test, and each row of a data-driven one, against a platform of its own with a fresh
// data folder, node directory and address allocator. The test's thread calls the host directly and
// the entities through Ice, while the platform works in its own thread; events come back to
// proxies in the test's thread. Only the certificates are shared by the whole run.
class TestLmEntity : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these three by name: initTestCase runs once at the start, init before and
    // cleanup after each test function or data row. A slot ending in _data fills the table for the
    // test of the same name.
    void initTestCase();
    void init();
    void cleanup();

    void eachKindServesItsInterface_data();
    void eachKindServesItsInterface();
    void defineStartStopWalksTheStatuses();
    void refusedTransitionsLeaveTheStatus_data();
    void refusedTransitionsLeaveTheStatus();
    void domainRunStates();
    void snapshots();
    void badSnapshotNames_data();
    void badSnapshotNames();
    void plugsUsedAndReleased();
    void updateEntryKeepsIdentityAndAnnounces();
    void netcardsWithoutAddressGetOne();
    void destroyRemovesTheObjects();
    void consoleFollowsTheDomain();
    void consoleProcessInheritsNoDescriptor();
    void consoleSettings_data();
    void consoleSettings();
    void consoleListenAddress_data();
    void consoleListenAddress();
    void consoleServesWhatItsRecordSays_data();
    void consoleServesWhatItsRecordSays();
    void capturesAndDumpsRefused_data();
    void capturesAndDumpsRefused();
    void capturesAndDumpsReachTheirEntity();
    void factoryBuildsFromEntries();

private:
    /// The platform with its entities, their consoles served as settings
    /// says (none: plain on loopback).
    bool setUp(QSettings* settings = nullptr);
    QSharedPointer<Vsr::ProxyEntity> client(const Vsr::EntityPrx& entity);
    bool defineAndWait(const Vsr::EntityPrx& entity);
    // Only builds a path in the certificate folder and does not look whether the file is there, so
    // a test can name a missing one on purpose.
    QString pki(const QString& name) const { return _pki.filePath(name); }
    /// Console settings in group "LocalMaster" of an INI file: host, then
    /// the authority, certificate and key files (empty: the key is left
    /// out) and the ports (empty: left out).
    std::unique_ptr<QSettings> consoleSettings(const QString& host, const QString& authority = QString(),
                                               const QString& certificate = QString(),
                                               const QString& key = QString(), const QString& ports = QString());

    // Authorities and certificates: "ca" signed "console" (O=Caprona test,
    // CN=127.0.0.1), "console6" (O=Caprona test, CN=::1) and "elsewhere"
    // (console.example.org); "other-ca" signed "foreign" (127.0.0.1).
    QTemporaryDir _pki;

    // The adapter belongs to the communicator and ends with it. It serves the entities and also
    // receives the events for the client proxies, so destroying the communicator cuts both
    // directions.
    Ice::CommunicatorPtr _communicator;
    Ice::ObjectAdapterPtr _adapter;
    std::unique_ptr<QTemporaryDir> _data;
    // After setUp the platform lives in _platformThread and has to be deleted there, which is why
    // cleanup releases it by hand instead of resetting it.
    std::unique_ptr<Platform> _platform;
    std::unique_ptr<QThread> _platformThread;
    // The platform gets raw pointers to the nodes and the allocator, so these must outlive it.
    // cleanup leaves them in place, and the next setUp replaces them once the old platform is
    // gone.
    std::unique_ptr<StandInNodes> _nodes;
    std::unique_ptr<StandInMacs> _macs;
    // Borrowed from the platform, and null when the entities could not be installed or after
    // cleanup.
    EntityHost* _host = nullptr;
};

// Makes the two authorities before the certificates, since each certificate is signed with the
// files of one of them. The work is done once for all tests because the tests only read these
// files.
void TestLmEntity::initTestCase()
{
    QVERIFY(_pki.isValid());
    QString error;
    QVERIFY2(TestCertificates::makeAuthority(pki("ca.pem"), pki("ca.key"), QStringLiteral("/CN=Caprona test CA"),
                                             &error),
             qPrintable(error));
    QVERIFY2(TestCertificates::makeAuthority(pki("other-ca.pem"), pki("other-ca.key"),
                                             QStringLiteral("/CN=Caprona other CA"), &error),
             qPrintable(error));
    // Each certificate differs from "console" in what a test needs. "foreign" has the same subject
    // and address but another signer, so only the signature can tell them apart; "elsewhere" has
    // the right signer but another host name.
    const struct
    {
        const char* name;
        const char* authority;
        const char* subject;
        const char* names;
    } certificates[] = { { "console", "ca", "/O=Caprona test/CN=127.0.0.1", "IP:127.0.0.1" },
                         { "console6", "ca", "/O=Caprona test/CN=::1", "IP:::1" },
                         { "elsewhere", "ca", "/CN=console.example.org", "DNS:console.example.org" },
                         { "foreign", "other-ca", "/O=Caprona test/CN=127.0.0.1", "IP:127.0.0.1" } };
    for (const auto& made : certificates) {
        const QString name = QLatin1String(made.name);
        const QString authority = QLatin1String(made.authority);
        // The files are named after the row: "console" gives console.pem and console.key, signed
        // with ca.pem and ca.key.
        QVERIFY2(TestCertificates::makeServerCertificate(pki(name + ".pem"), pki(name + ".key"),
                                                         pki(authority + ".pem"), pki(authority + ".key"),
                                                         QLatin1String(made.subject), QLatin1String(made.names),
                                                         &error),
                 qPrintable(error));
    }
}

std::unique_ptr<QSettings> TestLmEntity::consoleSettings(const QString& host, const QString& authority,
                                                         const QString& certificate, const QString& key,
                                                         const QString& ports)
{
    std::unique_ptr<QSettings> settings(new QSettings(pki("localmaster.ini"), QSettings::IniFormat));
    // The same INI file serves each call, so keys left by an earlier data row must go first.
    // Otherwise a row that leaves a key out would still find the old value.
    settings->clear();
    // The group stays open in the returned object, so a reader asking it for "consoleHost" gets
    // "LocalMaster/consoleHost".
    settings->beginGroup(QStringLiteral("LocalMaster"));
    const QPair<const char*, QString> values[] = { { "consoleHost", host },
                                                   { "consoleCaFile", authority },
                                                   { "consoleCertFile", certificate },
                                                   { "consoleKeyFile", key },
                                                   { "consolePorts", ports } };
    for (const auto& value : values) {
        // An empty value is not written at all, so the reader meets an absent key rather than a
        // present but empty one.
        if (!value.second.isEmpty()) {
            settings->setValue(QLatin1String(value.first), value.second);
        }
    }
    return settings;
}

void TestLmEntity::init()
{
    QVERIFY(setUp());
}

// Builds everything in the order it depends on: communicator, adapter, platform, then the nodes
// and addresses, then the entities on top of them, and the move to the platform's thread last.
// Each call needs a cleanup before the next, as consoleServesWhatItsRecordSays does in the middle
// of a test.
bool TestLmEntity::setUp(QSettings* settings)
{
    Ice::InitializationData data;
    data.properties = Ice::createProperties();
    data.properties->setProperty("Ice.Warn.Connections", "0");
    // A call that gets no answer fails with an exception after 10 seconds, so a blocked platform
    // ends the test instead of hanging it.
    data.properties->setProperty("Ice.Default.InvocationTimeout", "10000");
    _communicator = Ice::initialize(data);
    QtIce::setCommunicator(_communicator);
    // No port is named, so the system picks a free one and several runs can go on at the same time
    // on one machine.
    _adapter = _communicator->createObjectAdapterWithEndpoints("Entities", "tcp -h 127.0.0.1");
    _adapter->activate();
    _data.reset(new QTemporaryDir);
    _platform.reset(new Platform(_adapter, _data->path(), QString()));
    _nodes.reset(new StandInNodes);
    _macs.reset(new StandInMacs);
    _platform->setNodes(_nodes.get());
    _platform->setMacs(_macs.get());
    // No console settings: plain consoles on loopback.
    QSettings none(_data->filePath(QStringLiteral("none.ini")), QSettings::IniFormat);
    const bool installed = EntityComponent::install(*_platform, settings ? *settings : none);
    _host = installed ? _platform->entities() : nullptr;
    // The platform's thread is not the test's: a synchronous call made here
    // may wait for what the platform does in its own thread (a definition
    // answers once it is done).
    _platformThread.reset(new QThread);
    _platformThread->start();
    // An object can be moved only from the thread it lives in, so this comes after the direct
    // calls above. From here on the platform's own events are handled in the new thread.
    _platform->moveToThread(_platformThread.get());
    // The platform and its thread exist even when the installation was refused, so cleanup can run
    // after a failed setUp too.
    return _host != nullptr;
}

void TestLmEntity::cleanup()
{
    // Destroying the communicator comes first: it waits for calls being served and lets no new
    // ones in, so none can reach the platform while it is being deleted.
    _communicator->destroy();
    QtIce::setCommunicator(Ice::CommunicatorPtr());
    Platform* platform = _platform.release();
    // The platform is the context of the call, so the deletion runs in its own thread, and this
    // thread waits until it is done. The event loop over there must still be running, so quit may
    // come only afterwards; called from the platform's thread itself this would deadlock.
    QMetaObject::invokeMethod(platform, [platform] { delete platform; }, Qt::BlockingQueuedConnection);
    _platformThread->quit();
    // A QThread must not be destroyed while it still runs, so the wait stands between quit and
    // reset.
    _platformThread->wait();
    _platformThread.reset();
    _host = nullptr;
}

// Makes the client side of an entity, whose Qt signals the spies record. It takes the test's
// adapter for its events and must be given up through deleteQIceObjectProxy, not a plain delete.
// Tests create it and its spies before the change they want to see.
QSharedPointer<Vsr::ProxyEntity> TestLmEntity::client(const Vsr::EntityPrx& entity)
{
    return QSharedPointer<Vsr::ProxyEntity>(new Vsr::ProxyEntity(entity, _adapter), deleteQIceObjectProxy);
}

// False when the definition is refused or the entity did not end up STOPPED. An EntityError is not
// caught here and goes on to the test.
bool TestLmEntity::defineAndWait(const Vsr::EntityPrx& entity)
{
    // define answers once the entity is defined.
    return entity->define(QStringLiteral("node1")) && entity->getStatus() == Vsr::STOPPED;
}

// One row for each kind of entity, with the Ice type it must show, its number of plugs and its
// capability flags. The kinds without an interface of their own, such as the switch and the diode,
// are expected as plain "::Vsr::Entity".
void TestLmEntity::eachKindServesItsInterface_data()
{
    QTest::addColumn<Vsr::EntityEntryPtr>("entry");
    QTest::addColumn<QString>("typeId");
    QTest::addColumn<int>("plugCount");
    QTest::addColumn<int>("flags");

    // These entries are left at their defaults, so the plug counts of their rows come from the
    // kind alone. The counts of the domain and switch rows follow from their entries.
    Vsr::WireEntryPtr wire = new Vsr::WireEntry;
    Vsr::HybridNetcardEntryPtr hybrid = new Vsr::HybridNetcardEntry;
    Vsr::WifiAPEntryPtr wifi = new Vsr::WifiAPEntry;
    Vsr::DiodeEntryPtr diode = new Vsr::DiodeEntry;
    Vsr::TopologyGateEntryPtr gate = new Vsr::TopologyGateEntry;
    const int capture = EntityI::FlagCapture;
    QTest::newRow("domain") << Vsr::EntityEntryPtr(domainEntry()) << "::Vsr::Domain" << 2
                            << (capture | EntityI::FlagRemoteDisplay | EntityI::FlagSnapshots
                                | EntityI::FlagMemoryDumps);
    Vsr::DomainEntryPtr acpi = domainEntry();
    // The ACPI row differs from the first in this one field and expects one flag more,
    // FlagAcpiShutdown.
    acpi->acpi = true;
    QTest::newRow("domain with ACPI") << Vsr::EntityEntryPtr(acpi) << "::Vsr::Domain" << 2
                                      << (capture | EntityI::FlagRemoteDisplay | EntityI::FlagSnapshots
                                          | EntityI::FlagMemoryDumps | EntityI::FlagAcpiShutdown);
    QTest::newRow("wire") << Vsr::EntityEntryPtr(wire) << "::Vsr::Wire" << 2 << 0;
    QTest::newRow("hybrid netcard") << Vsr::EntityEntryPtr(hybrid) << "::Vsr::HybridNetcard" << 1 << capture;
    QTest::newRow("access point") << Vsr::EntityEntryPtr(wifi) << "::Vsr::WifiAP" << 1 << capture;
    QTest::newRow("switch") << switchEntry(8) << "::Vsr::Entity" << 8 << capture;
    QTest::newRow("diode") << Vsr::EntityEntryPtr(diode) << "::Vsr::Entity" << 2 << capture;
    QTest::newRow("topology gate") << Vsr::EntityEntryPtr(gate) << "::Vsr::Entity" << 1 << capture;
}

void TestLmEntity::eachKindServesItsInterface()
{
    QFETCH(Vsr::EntityEntryPtr, entry);
    QFETCH(QString, typeId);
    QFETCH(int, plugCount);
    QFETCH(int, flags);

    const Vsr::EntityPrx entity = _host->createEntity(7, entry);
    QVERIFY(entity);
    QCOMPARE(QString::fromStdString(entity->ice_id()), typeId);

    // The types that every kind has; a domain adds Machine and Domain, a wire just Wire. Ice
    // returns the list sorted, so the expected one is sorted before the comparison.
    Ice::StringSeq expected{ "::Ice::Object", "::QtIce::SignalEmitter", "::Vsr::Entity" };
    if (typeId == QLatin1String("::Vsr::Domain")) {
        expected.push_back("::Vsr::Machine");
    }
    if (typeId != QLatin1String("::Vsr::Entity")) {
        expected.push_back(typeId.toStdString());
    }
    std::sort(expected.begin(), expected.end());
    QCOMPARE(entity->ice_ids(), expected);

    // The narrowing that the client does without asking must hold, and
    // only for the entity's own kind.
    QCOMPARE(bool(Vsr::DomainPrx::checkedCast(entity)), typeId == QLatin1String("::Vsr::Domain"));
    QCOMPARE(bool(Vsr::WirePrx::checkedCast(entity)), typeId == QLatin1String("::Vsr::Wire"));
    QCOMPARE(bool(Vsr::HybridNetcardPrx::checkedCast(entity)), typeId == QLatin1String("::Vsr::HybridNetcard"));
    QCOMPARE(bool(Vsr::WifiAPPrx::checkedCast(entity)), typeId == QLatin1String("::Vsr::WifiAP"));
    if (typeId == QLatin1String("::Vsr::HybridNetcard")) {
        QVERIFY(Vsr::HybridNetcardPrx::uncheckedCast(entity)->getMacAddresses().isEmpty());
    } else if (typeId == QLatin1String("::Vsr::WifiAP")) {
        QVERIFY(Vsr::WifiAPPrx::uncheckedCast(entity)->connectedPeers().isEmpty());
    } else if (typeId != QLatin1String("::Vsr::Domain")) {
        // A kind's own operation sent to another kind is unknown there.
        QVERIFY_EXCEPTION_THROWN(Vsr::DomainPrx::uncheckedCast(entity)->save(), Ice::OperationNotExistException);
    }

    const Ice::Long id = entity->getId();
    // The host must find the same proxy again under the id that the entity itself reports.
    QCOMPARE(_host->entityProxy(id), entity);
    QCOMPARE(QString::fromStdString(entity->getEntry()->ice_id()), QString::fromStdString(entry->ice_id()));
    QCOMPARE(entity->getPlugs().size(), plugCount);
    QCOMPARE(entity->getFlags(), flags);
    QCOMPARE(entity->getStatus(), Vsr::UNDEFINED);
    // Definition is the change from UNDEFINED to STOPPED, so STOPPED is the only status a new
    // entity can move to.
    QCOMPARE(entity->getAllowedStatuses(), Vsr::StatusList{ Vsr::STOPPED });

    const Vsr::EntityInfoPrx info = _host->entityInfo(id);
    QVERIFY(info);
    QCOMPARE(info->infoData().entryType, QString::fromStdString(entry->ice_id()));
    // The information object reports the id of the catalog entry, which is not the same thing as
    // the entity's own id used to look it up.
    QCOMPARE(info->entryId(), entry->id);
    QCOMPARE(info->getStatus(), Vsr::UNDEFINED);
}

// Follows a switch through a whole life and compares three views of it: what calls answer, what
// the entity's events say and what its information object announces.
void TestLmEntity::defineStartStopWalksTheStatuses()
{
    const Vsr::EntityPrx entity = _host->createEntity(7, switchEntry());
    const Ice::Long id = entity->getId();
    QSharedPointer<Vsr::ProxyEntity> proxy = client(entity);
    // The spies are set up before define, or the first BUSY would be missed and the complete list
    // below would not match.
    QSignalSpy statuses(proxy.data(), &Vsr::ProxyEntity::statusChanged);
    QSignalSpy allowed(proxy.data(), &Vsr::ProxyEntity::allowedStatusListChanged);
    QSharedPointer<Vsr::ProxyEntityInfo> info(new Vsr::ProxyEntityInfo(_host->entityInfo(id), _adapter),
                                              deleteQIceObjectProxy);
    QSignalSpy infoStatuses(info.data(), &Vsr::ProxyEntityInfo::statusChanged);

    QVERIFY(entity->define(QStringLiteral("node1")));
    // The answer comes once the entity is defined, and the node knows it.
    QCOMPARE(entity->getStatus(), Vsr::STOPPED);
    QCOMPARE(entity->getNodeName(), QStringLiteral("node1"));
    QVERIFY(entity->isDefined());
    QCOMPARE(_nodes->defined, (QList<QPair<QString, Ice::Long>>{ qMakePair(QStringLiteral("node1"), id) }));

    QVERIFY(entity->start());
    // Unlike define, start and stop answer before the change is finished, so the test waits for
    // the event that ends it.
    QTRY_COMPARE_WITH_TIMEOUT(lastStatus(statuses), Vsr::STARTED, WaitMs);
    QCOMPARE(entity->getAllowedStatuses(), Vsr::StatusList{ Vsr::STOPPED });
    QVERIFY(entity->stop());
    QTRY_COMPARE_WITH_TIMEOUT(lastStatus(statuses), Vsr::STOPPED, WaitMs);

    // Three changes so far, each announced twice: BUSY when it begins and its final status when it
    // ends, which makes six events.
    QCOMPARE(statusesOf(statuses), (QList<Vsr::Status>{ Vsr::BUSY, Vsr::STOPPED, Vsr::BUSY, Vsr::STARTED,
                                                         Vsr::BUSY, Vsr::STOPPED }));
    // Each event carries an index that must grow strictly. Starting at -1 lets any index from 0
    // pass as the first; after the loop the variable holds the last index, which the information
    // object's last event must match further down.
    Ice::Long previous = -1;
    for (const QList<QVariant>& event : statuses) {
        const Ice::Long index = event.at(1).value<Ice::Long>();
        QVERIFY2(index > previous, qPrintable(QStringLiteral("index %1 after %2").arg(index).arg(previous)));
        previous = index;
    }
    QCOMPARE(entity->getStatus(), lastStatus(statuses));
    QCOMPARE(entity->getAllowedStatuses(), (Vsr::StatusList{ Vsr::STARTED, Vsr::UNDEFINED }));
    // Each status change brings its own list of allowed statuses, so both signals have to arrive
    // equally often.
    QTRY_COMPARE_WITH_TIMEOUT(allowed.size(), statuses.size(), WaitMs);

    // The information object follows with the same changes.
    QTRY_COMPARE_WITH_TIMEOUT(infoStatuses.size(), statuses.size(), WaitMs);
    QCOMPARE(_host->entityInfo(id)->getStatus(), Vsr::STOPPED);
    QCOMPARE(infoStatuses.last().at(1).value<Ice::Long>(), previous);

    QVERIFY(entity->undefine());
    QTRY_COMPARE_WITH_TIMEOUT(lastStatus(statuses), Vsr::UNDEFINED, WaitMs);
    QCOMPARE(entity->getNodeName(), QString());
    QCOMPARE(_nodes->undefined, (QList<QPair<QString, Ice::Long>>{ qMakePair(QStringLiteral("node1"), id) }));
}

// Each operation is a word, and "define:" is followed by the node name, which may be empty. The
// rows also fix how a refusal shows: operations in the wrong status answer false, while a bad node
// raises an EntityError.
void TestLmEntity::refusedTransitionsLeaveTheStatus_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("raisesEntityError");

    QTest::newRow("start before define") << "start" << false;
    QTest::newRow("stop before define") << "stop" << false;
    QTest::newRow("undefine before define") << "undefine" << false;
    QTest::newRow("define on an unknown node") << "define:node9" << true;
    QTest::newRow("define on no node") << "define:" << true;
}

void TestLmEntity::refusedTransitionsLeaveTheStatus()
{
    QFETCH(QString, operation);
    QFETCH(bool, raisesEntityError);

    const Vsr::EntityPrx entity = _host->createEntity(7, switchEntry());
    QSharedPointer<Vsr::ProxyEntity> proxy = client(entity);
    QSignalSpy statuses(proxy.data(), &Vsr::ProxyEntity::statusChanged);

    bool answer = true;
    bool raised = false;
    try {
        if (operation.startsWith(QLatin1String("define:"))) {
            // "define:" is 7 characters long, so "define:node9" gives "node9" and "define:" alone
            // gives an empty name.
            answer = entity->define(operation.mid(7));
        } else if (operation == QLatin1String("start")) {
            answer = entity->start();
        } else if (operation == QLatin1String("stop")) {
            answer = entity->stop();
        } else {
            answer = entity->undefine();
        }
    } catch (const Vsr::EntityError& error) {
        raised = true;
        QVERIFY(!error.message.isEmpty());
    }
    QCOMPARE(raised, raisesEntityError);
    // The answer means something only when the call returned; after an exception it still has its
    // starting value, true.
    if (!raised) {
        QVERIFY(!answer);
    }
    QCOMPARE(entity->getStatus(), Vsr::UNDEFINED);
    QVERIFY(_nodes->defined.isEmpty());

    // Nothing was announced: the first change that follows is the first.
    QVERIFY(entity->define(QStringLiteral("node1")));
    QTRY_COMPARE_WITH_TIMEOUT(lastStatus(statuses), Vsr::STOPPED, WaitMs);
    QCOMPARE(statusesOf(statuses), (QList<Vsr::Status>{ Vsr::BUSY, Vsr::STOPPED }));
    // The index of this first event is 1, so the refused operation before it did not even use up a
    // number.
    QCOMPARE(statuses.first().at(1).value<Ice::Long>(), Ice::Long(1));
}

void TestLmEntity::domainRunStates()
{
    const Vsr::DomainPrx domain = Vsr::DomainPrx::uncheckedCast(_host->createEntity(7, domainEntry()));
    QSharedPointer<Vsr::ProxyEntity> proxy = client(domain);
    QSignalSpy statuses(proxy.data(), &Vsr::ProxyEntity::statusChanged);
    // Waits for the event, then asks the entity itself; both have to agree. qWaitFor keeps the
    // event loop turning, without which the spy would receive nothing.
    auto reach = [&](Vsr::Status status) {
        return QTest::qWaitFor([&] { return lastStatus(statuses) == status; }, WaitMs)
            && domain->getStatus() == status;
    };

    // Machine-only changes are refused before the machine runs.
    QVERIFY(defineAndWait(domain));
    QVERIFY(!domain->save());
    QVERIFY(!domain->suspend());
    QVERIFY(!domain->resume());
    QVERIFY(!domain->restore());
    QVERIFY(!domain->wakeUp());
    // Of the operations tried here while stopped, this one refuses with an exception, where the
    // others answer false.
    QVERIFY_EXCEPTION_THROWN(domain->commitImmutableChanges(), Vsr::EntityError);

    QVERIFY(domain->start());
    QVERIFY(reach(Vsr::STARTED));
    QCOMPARE(domain->getAllowedStatuses(), (Vsr::StatusList{ Vsr::STOPPED, Vsr::PAUSED, Vsr::SUSPENDED }));
    QVERIFY(!domain->shutdown()); // a guest without ACPI cannot be asked
    // The names cross over: suspend leads to PAUSED and resume leads back, while save leads to
    // SUSPENDED and restore leads back.
    QVERIFY(domain->suspend());
    QVERIFY(reach(Vsr::PAUSED));
    // A paused machine has to run again before it can be saved, so save works only after the
    // resume below.
    QVERIFY(!domain->save());
    QVERIFY(domain->resume());
    QVERIFY(reach(Vsr::STARTED));
    QVERIFY(domain->save());
    QVERIFY(reach(Vsr::SUSPENDED));
    QCOMPARE(domain->getAllowedStatuses(), (Vsr::StatusList{ Vsr::STARTED, Vsr::UNDEFINED }));
    QVERIFY(domain->restore());
    QVERIFY(reach(Vsr::STARTED));
    // Only one change at a time: a second request while BUSY is refused.
    QVERIFY(domain->stop());
    // The first stop has been accepted but not finished, so the status is still BUSY when this one
    // arrives. STOPPED is then reached by the first request alone.
    QVERIFY(!domain->stop());
    QVERIFY(reach(Vsr::STOPPED));
}

// Builds the chain base, patched and then moves the current snapshot along it, checking what the
// calls answer, what is announced and what ends up in the domain's entry.
void TestLmEntity::snapshots()
{
    const Vsr::EntityPrx entity = _host->createEntity(7, domainEntry());
    QSharedPointer<Vsr::ProxyEntity> proxy = client(entity);
    QSignalSpy current(proxy.data(), &Vsr::ProxyEntity::currentSnapshotChanged);
    QSignalSpy deleted(proxy.data(), &Vsr::ProxyEntity::snapshotDeleted);
    QSignalSpy entryChanged(proxy.data(), &Vsr::ProxyEntity::entryChanged);

    Vsr::Snapshot snapshot;
    snapshot.name = QStringLiteral("base");
    snapshot.description = QStringLiteral("fresh install");
    // Snapshots are taken of a defined, stopped machine.
    QVERIFY(!entity->createSnapshot(snapshot));
    QVERIFY(defineAndWait(entity));
    QVERIFY(entity->createSnapshot(snapshot));
    QVERIFY(!entity->createSnapshot(snapshot)); // names are unique
    // Only the name changes, so the second snapshot has the description of the first.
    snapshot.name = QStringLiteral("patched");
    QVERIFY(entity->createSnapshot(snapshot));
    QCOMPARE(entity->getCurrentSnapshotName(), QStringLiteral("patched"));

    // Two announcements for two snapshots: the refused attempts, before the definition and with a
    // name already taken, announced nothing.
    QTRY_COMPARE_WITH_TIMEOUT(current.size(), 2, WaitMs);
    const Vsr::Snapshot announced = argument<Vsr::Snapshot>(current.last().at(0));
    QCOMPARE(announced.name, QStringLiteral("patched"));
    // The request named no parent. The snapshot that was current at that moment, "base", became
    // it.
    QCOMPARE(announced.parent, QStringLiteral("base"));
    // The date travels as text and must read as a positive whole number.
    QVERIFY(announced.creationDate.toUInt() > 0);

    Vsr::DomainEntryPtr stored = Vsr::DomainEntryPtr::dynamicCast(entity->getEntry());
    QCOMPARE(stored->snapshots.size(), 2);
    QCOMPARE(stored->snapshots.at(0).description, QStringLiteral("fresh install"));
    QCOMPARE(stored->currentSnapshot, QStringLiteral("patched"));

    // A snapshot with children stays; an unknown one is refused.
    QVERIFY(!entity->deleteSnapshot(QStringLiteral("base")));
    QVERIFY(!entity->revertSnapshot(QStringLiteral("missing")));
    QVERIFY(!entity->deleteSnapshot(QStringLiteral("missing")));

    QVERIFY(entity->revertSnapshot(QStringLiteral("base")));
    // The third announcement comes from the revert, after the two from creating.
    QTRY_COMPARE_WITH_TIMEOUT(current.size(), 3, WaitMs);
    QCOMPARE(argument<Vsr::Snapshot>(current.last().at(0)).name, QStringLiteral("base"));

    // Deleting the current snapshot makes its parent current.
    QVERIFY(entity->revertSnapshot(QStringLiteral("patched")));
    QVERIFY(entity->deleteSnapshot(QStringLiteral("patched")));
    QTRY_COMPARE_WITH_TIMEOUT(deleted.size(), 1, WaitMs);
    QCOMPARE(deleted.last().at(0).toString(), QStringLiteral("patched"));
    QCOMPARE(entity->getCurrentSnapshotName(), QStringLiteral("base"));
    QTRY_COMPARE_WITH_TIMEOUT(argument<Vsr::Snapshot>(current.last().at(0)).name, QStringLiteral("base"), WaitMs);
    stored = Vsr::DomainEntryPtr::dynamicCast(entity->getEntry());
    QCOMPARE(stored->snapshots.size(), 1);
    // At least one change of the entry for each successful step: two creations, two reverts and
    // one deletion make five.
    QTRY_VERIFY_WITH_TIMEOUT(entryChanged.size() >= 5, WaitMs);

    // Entities without snapshots refuse them.
    const Vsr::EntityPrx hub = _host->createEntity(7, switchEntry());
    // The switch is defined and stopped and the name is a good one, so the refusal below comes
    // from the kind of entity alone.
    QVERIFY(defineAndWait(hub));
    QVERIFY(!hub->createSnapshot(snapshot));
}

void TestLmEntity::badSnapshotNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("blank") << QStringLiteral("   ");
    QTest::newRow("parent folder") << QStringLiteral("..");
    QTest::newRow("path") << QStringLiteral("../../etc/passwd");
    QTest::newRow("backslash") << QStringLiteral("a\\b");
    QTest::newRow("control character") << QStringLiteral("a\nb");
    // One character over the longest name accepted, which is 128 characters.
    QTest::newRow("too long") << QString(129, QLatin1Char('x'));
}

void TestLmEntity::badSnapshotNames()
{
    QFETCH(QString, name);
    const Vsr::EntityPrx entity = _host->createEntity(7, domainEntry());
    QVERIFY(defineAndWait(entity));
    Vsr::Snapshot snapshot;
    snapshot.name = name;
    QVERIFY(!entity->createSnapshot(snapshot));
    QVERIFY(Vsr::DomainEntryPtr::dynamicCast(entity->getEntry())->snapshots.isEmpty());
    // The same entity accepts a name of exactly 128 characters. This shows that it was ready for
    // snapshots and that the refusal above was about the name.
    snapshot.name = QString(128, QLatin1Char('x'));
    QVERIFY(entity->createSnapshot(snapshot));
}

// Plugs are taken and given back through the host, not through the entity's proxy, and the entity
// then reports the result. Three ports give the plugs 0 to 2.
void TestLmEntity::plugsUsedAndReleased()
{
    const Vsr::EntityPrx entity = _host->createEntity(7, switchEntry(3));
    const Ice::Long id = entity->getId();
    QSharedPointer<Vsr::ProxyEntity> proxy = client(entity);
    QSignalSpy used(proxy.data(), &Vsr::ProxyEntity::plugUsed);
    QSignalSpy released(proxy.data(), &Vsr::ProxyEntity::plugReleased);

    QVERIFY(_host->usePlug(id, 1));
    QVERIFY(!_host->usePlug(id, 1)); // already used
    QVERIFY(!_host->usePlug(id, 9)); // no such plug
    QVERIFY(!_host->usePlug(id + 1000, 0)); // no such entity
    QVERIFY(entity->getPlugs().value(1).used);
    // Plug 1 is taken and therefore missing here. The used plug stays in getPlugs with its flag
    // set, so the two lists must not be confused.
    QCOMPARE(entity->getAvailablePlugs().keys(), (QList<Ice::Long>{ 0, 2 }));
    QCOMPARE(_host->plugs(id).value(1).used, true);
    QTRY_COMPARE_WITH_TIMEOUT(used.size(), 1, WaitMs);
    QCOMPARE(used.first().at(0).value<Ice::Long>(), Ice::Long(1));

    QVERIFY(_host->releasePlug(id, 1));
    // Giving back a free plug is refused, just as taking a used one is.
    QVERIFY(!_host->releasePlug(id, 1));
    QCOMPARE(entity->getAvailablePlugs().size(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(released.size(), 1, WaitMs);
    QCOMPARE(released.first().at(0).value<Ice::Long>(), Ice::Long(1));
    // Still one event although usePlug was called four times: refused calls are not announced.
    QCOMPARE(used.size(), 1);
    // The list for captures has -1 in front of the plug numbers; capturesAndDumpsReachTheirEntity
    // starts its capture on that value.
    QCOMPARE(entity->getAvailablePlugsForCapture(), (Korrin::IntList{ -1, 0, 1, 2 }));
}

void TestLmEntity::updateEntryKeepsIdentityAndAnnounces()
{
    const Vsr::EntityPrx entity = _host->createEntity(7, switchEntry(2));
    const Ice::Long id = entity->getId();
    // Plug 1 is taken before the edit so that the test can see whether its state survives the
    // change of the port count.
    QVERIFY(_host->usePlug(id, 1));
    QSharedPointer<Vsr::ProxyEntity> proxy = client(entity);
    QSignalSpy changed(proxy.data(), &Vsr::ProxyEntity::entryChanged);
    QSignalSpy plugList(proxy.data(), &Vsr::ProxyEntity::plugListChanged);
    QSharedPointer<Vsr::ProxyEntityInfo> info(new Vsr::ProxyEntityInfo(_host->entityInfo(id), _adapter),
                                              deleteQIceObjectProxy);
    QSignalSpy infoChanged(info.data(), &Vsr::ProxyEntityInfo::entryChanged);

    Vsr::SwitchEntryPtr edited = Vsr::SwitchEntryPtr::dynamicCast(entity->getEntry());
    edited->name = QStringLiteral("edge switch");
    edited->portCount = 4;
    // A wrong id is put in on purpose. The entity keeps its own, 502, and stays reachable under
    // that entry id.
    edited->id = 999;
    QVERIFY(entity->updateEntry(edited));
    const Vsr::SwitchEntryPtr stored = Vsr::SwitchEntryPtr::dynamicCast(entity->getEntry());
    QCOMPARE(stored->name, QStringLiteral("edge switch"));
    QCOMPARE(stored->id, Ice::Long(502));
    QCOMPARE(_host->entityOfEntry(502), id);
    // The platform's own view of the entity, without a request; a copy.
    QCOMPARE(_host->entityIdOf(entity), id);
    _host->currentEntry(id)->name = QStringLiteral("changed in a copy");
    QCOMPARE(_host->currentEntry(id)->name, QStringLiteral("edge switch"));
    // The new ports come free; the used one stays used.
    QCOMPARE(entity->getPlugs().size(), 4);
    QVERIFY(entity->getPlugs().value(1).used);
    QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, WaitMs);
    // The edit from 2 to 4 ports changed the plugs, so there is one announcement for the list as
    // well as one for the entry.
    QTRY_COMPARE_WITH_TIMEOUT(plugList.size(), 1, WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(infoChanged.size(), 1, WaitMs);
    QCOMPARE(argument<Vsr::EntityInfoData>(infoChanged.first().at(0)).name, QStringLiteral("edge switch"));

    // Another kind, or nothing, is refused.
    QVERIFY(!entity->updateEntry(domainEntry()));
    QVERIFY(!entity->updateEntry(nullptr));
    QCOMPARE(entity->getEntry()->ice_id(), std::string("::Vsr::SwitchEntry"));
}

void TestLmEntity::netcardsWithoutAddressGetOne()
{
    const Vsr::EntityPrx entity = _host->createEntity(7, domainEntry());
    const Vsr::DomainEntryPtr entry = Vsr::DomainEntryPtr::dynamicCast(entity->getEntry());
    // Card 0 came without an address and got the allocator's first one, ending in 01. Card 1 had
    // an address and keeps it.
    QCOMPARE(entry->netcards.value(0).macAddress, QStringLiteral("52:54:00:00:00:01"));
    QCOMPARE(entry->netcards.value(1).macAddress, QStringLiteral("52:54:00:aa:bb:cc"));
    _host->destroyEntity(entity->getId());
    // Only the address the entity was given goes back.
    QCOMPARE(_macs->released, QStringList{ QStringLiteral("52:54:00:00:00:01") });
}

void TestLmEntity::destroyRemovesTheObjects()
{
    const Vsr::EntityPrx entity = _host->createEntity(7, switchEntry());
    const Ice::Long id = entity->getId();
    const Vsr::EntityInfoPrx info = _host->entityInfo(id);
    QVERIFY(defineAndWait(entity));
    // The entity is destroyed while this start is still under way, so the test also covers a
    // change that has nothing left to finish on.
    QVERIFY(entity->start());

    _host->destroyEntity(id);
    // The host's own records are clear as soon as destroyEntity returns, so these checks need no
    // waiting. For an entity it no longer has, it answers null, UNKNOWN or 0, depending on the
    // question.
    QVERIFY(!_host->entityProxy(id));
    QVERIFY(!_host->entityInfo(id));
    QCOMPARE(_host->status(id), Vsr::UNKNOWN);
    QCOMPARE(_host->entityOfEntry(502), Ice::Long(0));
    QCOMPARE(_host->entityIdOf(entity), Ice::Long(0));
    QVERIFY(!_host->currentEntry(id));
    // Destroying a defined entity also takes it off its node, without an undefine call from the
    // test.
    QCOMPARE(_nodes->undefined, (QList<QPair<QString, Ice::Long>>{ qMakePair(QStringLiteral("node1"), id) }));
    // Only ObjectNotExistException counts as gone. Another failure, such as a lost connection,
    // goes on as an exception and is not mistaken for success.
    auto gone = [](const Ice::ObjectPrx& object) {
        try {
            object->ice_ping();
        } catch (const Ice::ObjectNotExistException&) {
            return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(gone(entity), WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(gone(info), WaitMs);
    // The start under way ends nowhere: no call reaches the entity.
    QTest::qWait(2 * EntityI::TransitionDelayMs);
    QVERIFY(gone(entity));
    _host->destroyEntity(id); // twice is nothing
}

// The switch part comes first because it needs no qemu, and so it still runs on machines where the
// rest is skipped.
void TestLmEntity::consoleFollowsTheDomain()
{
    // Entities without a console have nothing to show.
    const Vsr::EntityPrx hub = _host->createEntity(7, switchEntry());
    QVERIFY(defineAndWait(hub));
    QVERIFY(hub->start());
    QTRY_COMPARE_WITH_TIMEOUT(hub->getStatus(), Vsr::STARTED, WaitMs);
    // Port 0 means that there is no console. The same value is expected of a domain before its
    // start and after its stop.
    QCOMPARE(hub->getRemoteDisplayInfo().port, 0);
    QVERIFY(!hub->setAllDisplaysAsRO());

    if (!QemuConsole::isAvailable()) {
        QSKIP("qemu-system-x86_64 is not installed");
    }
    const Vsr::EntityPrx domain = _host->createEntity(7, domainEntry());
    QSharedPointer<Vsr::ProxyEntity> proxy = client(domain);
    QSignalSpy statuses(proxy.data(), &Vsr::ProxyEntity::statusChanged);
    QSignalSpy taken(proxy.data(), &Vsr::ProxyEntity::remoteDisplayTaken);
    QSignalSpy released(proxy.data(), &Vsr::ProxyEntity::remoteDisplayReleased);
    QVERIFY(defineAndWait(domain));
    QCOMPARE(domain->getRemoteDisplayInfo().port, 0);
    QVERIFY(domain->start());
    QTRY_COMPARE_WITH_TIMEOUT(lastStatus(statuses), Vsr::STARTED, WaitMs);

    // The console runs by the time the status says STARTED.
    const Vsr::RemoteDisplayInfo info = domain->getRemoteDisplayInfo();
    QCOMPARE(info.protocol, Vsr::SPICE);
    QCOMPARE(info.host, QStringLiteral("127.0.0.1"));
    QVERIFY(info.port > 0);
    QVERIFY(!info.password.isEmpty());
    // setUp got no console settings in this test, so the console is plain and on loopback.
    QVERIFY(!info.tls);

    QVERIFY(domain->setAllDisplaysAsRO());
    QTRY_COMPARE_WITH_TIMEOUT(taken.size(), 1, WaitMs);
    QVERIFY(!domain->isRemoteDisplayInUse()); // the holder itself

    QVERIFY(domain->stop());
    QTRY_COMPARE_WITH_TIMEOUT(lastStatus(statuses), Vsr::STOPPED, WaitMs);
    // The record is emptied with the stop: the port goes back to 0 and the password is gone too.
    QCOMPARE(domain->getRemoteDisplayInfo().port, 0);
    QVERIFY(domain->getRemoteDisplayInfo().password.isEmpty());
    // The stop also ends the hold on the display that setAllDisplaysAsRO took, without a call to
    // give it back.
    QTRY_COMPARE_WITH_TIMEOUT(released.size(), 1, WaitMs);
}

// A console's process holds none of the daemon's descriptors (Ice opens
// its sockets without close-on-exec): a router closing its connection to
// the daemon would otherwise wait for the console's end of it for good.
void TestLmEntity::consoleProcessInheritsNoDescriptor()
{
    int fds[2];
    QCOMPARE(::pipe(fds), 0);
    // Copies the descriptor to the lowest free number from 300 up, so the test covers a high
    // number as well as the low ones. Neither pipe nor F_DUPFD sets close-on-exec, so an ordinary
    // child would inherit these.
    const int high = ::fcntl(fds[0], F_DUPFD, 300);
    QVERIFY(high >= 300);
    ParentBoundProcess child;
    // exec replaces the shell with ls, so /proc/self/fd lists the descriptors of the very process
    // that was started.
    child.start(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QStringLiteral("exec ls /proc/self/fd") });
    const bool finished = child.waitForFinished(10000);
    const QStringList open =
        QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ::close(high);
    ::close(fds[0]);
    ::close(fds[1]);
    QVERIFY(finished);
    // Standard output must be in the list. This shows that ls really listed its descriptors; an
    // empty output would otherwise pass the checks below.
    QVERIFY2(open.contains(QStringLiteral("1")), qPrintable(open.join(QLatin1Char(' '))));
    // fds[0] is not checked: ls opens the folder it lists and gets the lowest free number for it,
    // which could be the same one.
    for (int fd : { fds[1], high }) {
        QVERIFY2(!open.contains(QString::number(fd)), qPrintable(open.join(QLatin1Char(' '))));
    }
}

// The consoles' settings: plain on loopback without a host; with one, TLS
// once the files fit, their copies in a folder of the master's alone; a
// readable refusal when they do not.
void TestLmEntity::consoleSettings_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("authority");
    QTest::addColumn<QString>("certificate");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("ports");
    QTest::addColumn<QString>("error"); // empty: accepted
    const QString localhost = QStringLiteral("127.0.0.1");
    QTest::newRow("no host: loopback") << QString() << QString() << QString() << QString() << QString() << QString();
    QTest::newRow("TLS") << localhost << "ca.pem" << "console.pem" << "console.key" << QString() << QString();
    // The foreign certificate names the right address and comes with its own key, so the signer is
    // all that is wrong with it.
    QTest::newRow("another authority's certificate")
        << localhost << "ca.pem" << "foreign.pem" << "foreign.key" << QString()
        << "consoleCertFile does not verify against consoleCaFile: unable to get local issuer certificate";
    // This one is signed by the right authority, so the refusal comes from the name it carries,
    // console.example.org, against the host 127.0.0.1.
    QTest::newRow("another host's certificate") << localhost << "ca.pem" << "elsewhere.pem" << "elsewhere.key"
                                                << QString() << "consoleCertFile does not name 127.0.0.1";
    QTest::newRow("another certificate's key") << localhost << "ca.pem" << "console.pem" << "foreign.key"
                                               << QString() << "consoleKeyFile is not the key of consoleCertFile";
    QTest::newRow("no key") << localhost << "ca.pem" << "console.pem" << QString() << QString()
                            << "consoleHost needs consoleKeyFile too";
    QTest::newRow("no authority file") << localhost << "missing.pem" << "console.pem" << "console.key" << QString()
                                       << "consoleCaFile: cannot read";
    QTest::newRow("ports the wrong way round") << localhost << "ca.pem" << "console.pem" << "console.key"
                                               << "5999-5900" << "consolePorts must be";
}

void TestLmEntity::consoleSettings()
{
    QFETCH(QString, host);
    QFETCH(QString, authority);
    QFETCH(QString, certificate);
    QFETCH(QString, key);
    QFETCH(QString, ports);
    QFETCH(QString, error);
    // An empty name has to stay empty so that consoleSettings leaves the key out; pki would turn
    // it into the path of the folder.
    const auto path = [this](const QString& name) { return name.isEmpty() ? name : pki(name); };
    const std::unique_ptr<QSettings> settings
        = consoleSettings(host, path(authority), path(certificate), path(key), ports);
    // Below this row's own data folder, so the folder and the key copy cannot be left over from an
    // earlier row.
    const QString folder = QDir(_data->path()).filePath(QStringLiteral("console-tls"));
    ConsoleSettings consoles;
    QString refusal;
    const bool loaded = ConsoleSettings::load(*settings, folder, &consoles, &refusal);
    if (!error.isEmpty()) {
        QVERIFY(!loaded);
        // The expected text is only the beginning, so a refusal may go on with details such as a
        // path or a reason from the system.
        QVERIFY2(refusal.startsWith(error), qPrintable(refusal));
        // A refused configuration must not leave a copy of the private key behind.
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("server-key.pem"))));
        return;
    }
    QVERIFY2(loaded, qPrintable(refusal));
    QCOMPARE(consoles.host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(consoles.address(), QHostAddress(QHostAddress::LocalHost));
    if (host.isEmpty()) {
        QVERIFY(!consoles.isTls());
        QVERIFY(consoles.x509Directory().isEmpty());
        QVERIFY(consoles.caCertificate().isEmpty());
        // Plain consoles need no certificates, so not even the folder is made.
        QVERIFY(!QFileInfo::exists(folder));
        return;
    }
    QVERIFY(consoles.isTls());
    // No row that is accepted names any ports, so 5900 to 5999 is the range used when consolePorts
    // is absent.
    QCOMPARE(consoles.firstPort(), quint16(5900));
    QCOMPARE(consoles.lastPort(), quint16(5999));
    QCOMPARE(consoles.caCertificate(), readText(pki("ca.pem")));
    QCOMPARE(consoles.certificateSubject(), QStringLiteral("O=Caprona test,CN=127.0.0.1"));
    // What qemu reads: copies in a folder of the master's alone.
    const QFile::Permissions everyone(QFlag(0x7077)); // owner, group, others
    QCOMPARE(consoles.x509Directory(), folder);
    QCOMPARE(QFileInfo(folder).permissions() & everyone, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(readText(QDir(folder).filePath(QStringLiteral("ca-cert.pem"))), readText(pki("ca.pem")));
    QCOMPARE(readText(QDir(folder).filePath(QStringLiteral("server-cert.pem"))), readText(pki("console.pem")));
    const QString keyCopy = QDir(folder).filePath(QStringLiteral("server-key.pem"));
    QCOMPARE(readText(keyCopy), readText(pki("console.key")));
    QCOMPARE(QFileInfo(keyCopy).permissions() & everyone, QFile::ReadOwner | QFile::WriteOwner);
}

// The one address a console host name is served on: the name's first IPv4
// address, where Ice clients connect to the router first (and so look for
// the consoles), whatever the resolver's order; else its first address.
void TestLmEntity::consoleListenAddress_data()
{
    QTest::addColumn<QStringList>("resolved");
    QTest::addColumn<QString>("served"); // empty: none
    QTest::newRow("IPv4 alone") << QStringList{ "127.0.0.1" } << "127.0.0.1";
    QTest::newRow("IPv6 first, then IPv4") << QStringList{ "::1", "127.0.0.1" } << "127.0.0.1";
    // Both rules at once: IPv6 addresses are passed over although they come first, and of the two
    // IPv4 addresses the first in the list is served, not the lowest.
    QTest::newRow("two IPv6, then two IPv4") << QStringList{ "fd95::1", "::1", "127.0.0.2", "127.0.0.1" }
                                             << "127.0.0.2";
    QTest::newRow("IPv6 alone") << QStringList{ "fd95::1", "::1" } << "fd95::1";
    QTest::newRow("no address") << QStringList() << QString();
}

void TestLmEntity::consoleListenAddress()
{
    QFETCH(QStringList, resolved);
    QFETCH(QString, served);
    QList<QHostAddress> addresses;
    for (const QString& address : resolved) {
        addresses << QHostAddress(address);
    }
    const QHostAddress address = ConsoleSettings::listenAddress(addresses);
    // A null address stands for nothing to serve, and the row writes that as an empty text.
    QCOMPARE(address.isNull() ? QString() : address.toString(), served);
}

// A started domain's console, as its record says: plain on 127.0.0.1, or
// with a console host TLS alone on that host (an IPv4 or an IPv6 address),
// where the certificate verifies against the record's authority and
// carries its subject. qemu listens on the record's port and nowhere else.
void TestLmEntity::consoleServesWhatItsRecordSays_data()
{
    QTest::addColumn<QString>("host"); // empty: plain on loopback
    QTest::addColumn<QString>("certificate");
    QTest::newRow("loopback") << QString() << QString();
    QTest::newRow("TLS") << "127.0.0.1" << "console";
    QTest::newRow("TLS on IPv6") << "::1" << "console6";
}

void TestLmEntity::consoleServesWhatItsRecordSays()
{
    QFETCH(QString, host);
    QFETCH(QString, certificate);
    const bool tls = !host.isEmpty();
    if (!QemuConsole::isAvailable()) {
        QSKIP("qemu-system-x86_64 is not installed");
    }
    // The temporary server only tries whether ::1 can be listened on; it is gone, and its port
    // free again, at the end of the condition.
    if (host == QLatin1String("::1") && !QTcpServer().listen(QHostAddress::LocalHostIPv6)) {
        QSKIP("this machine has no IPv6 loopback address");
    }
    const std::unique_ptr<QSettings> settings = tls
        ? consoleSettings(host, pki("ca.pem"), pki(certificate + ".pem"), pki(certificate + ".key"))
        : consoleSettings(QString());
    // init has already set up a platform with plain consoles. It is taken down completely and
    // built anew, since console settings go in at installation.
    cleanup();
    QVERIFY(setUp(settings.get()));
    // No qemu may be left from before, so that the one found later can only be the console of this
    // domain.
    QVERIFY(childQemus().isEmpty());

    const Vsr::EntityPrx domain = _host->createEntity(7, domainEntry());
    QVERIFY(defineAndWait(domain));
    QVERIFY(domain->start());
    QTRY_COMPARE_WITH_TIMEOUT(domain->getStatus(), Vsr::STARTED, WaitMs);
    const Vsr::RemoteDisplayInfo info = domain->getRemoteDisplayInfo();
    QCOMPARE(info.protocol, Vsr::SPICE);
    const QString served = tls ? host : QStringLiteral("127.0.0.1");
    QCOMPARE(info.host, served);
    QCOMPARE(info.tls, tls);
    QVERIFY(!info.password.isEmpty());
    QCOMPARE(info.caCertificate, tls ? readText(pki("ca.pem")) : QString());
    // With TLS the subject ends in the host itself, so for the IPv6 row it is "O=Caprona
    // test,CN=::1", as made for "console6".
    QCOMPARE(info.certificateSubject, tls ? QStringLiteral("O=Caprona test,CN=") + host : QString());
    if (tls) {
        QVERIFY2(info.port >= 5900 && info.port <= 5999, qPrintable(QString::number(info.port)));
    }

    const QList<int> qemus = childQemus();
    QCOMPARE(qemus.size(), 1);
    // Compares the full list, so one more listening socket, such as a plain port beside the TLS
    // one, fails the test.
    QCOMPARE(listeningSockets(qemus.first()), QStringList{ QStringLiteral("%1:%2").arg(served).arg(info.port) });

    if (tls) {
        // The handshake a client makes: the record's authority and the
        // console's address verify; another authority does not.
        for (const QString& authority : { QStringLiteral("ca.pem"), QStringLiteral("other-ca.pem") }) {
            QSslSocket socket;
            QSslConfiguration configuration = socket.sslConfiguration();
            // Replaces the authorities the socket would otherwise trust, so the result depends on
            // this one file and not on the machine's store.
            configuration.setCaCertificates(QSslCertificate::fromPath(pki(authority)));
            socket.setSslConfiguration(configuration);
            socket.connectToHostEncrypted(info.host, quint16(info.port));
            const bool encrypted = socket.waitForEncrypted(WaitMs);
            // waitForEncrypted succeeds only if the certificate verifies and fits the host given
            // to connectToHostEncrypted, so ca.pem must work and other-ca.pem must fail.
            QCOMPARE(encrypted, authority == QLatin1String("ca.pem"));
            if (encrypted) {
                QCOMPARE(socket.peerCertificate().subjectInfo(QSslCertificate::CommonName), QStringList{ host });
            }
        }
    }

    QVERIFY(domain->stop());
    QTRY_COMPARE_WITH_TIMEOUT(domain->getStatus(), Vsr::STOPPED, WaitMs);
    // The status may say STOPPED before the process has ended, so this waits until the console is
    // gone.
    QTRY_VERIFY_WITH_TIMEOUT(childQemus().isEmpty(), WaitMs);
}

void TestLmEntity::capturesAndDumpsRefused_data()
{
    QTest::addColumn<Korrin::IntList>("interfaces");
    QTest::newRow("no interface") << Korrin::IntList();
    QTest::newRow("two interfaces") << Korrin::IntList{ 0, 1 };
    // domainEntry has the cards 0 and 1, so there is no plug 7.
    QTest::newRow("no such plug") << Korrin::IntList{ 7 };
}

void TestLmEntity::capturesAndDumpsRefused()
{
    QFETCH(Korrin::IntList, interfaces);
    const Vsr::DomainPrx domain = Vsr::DomainPrx::uncheckedCast(_host->createEntity(7, domainEntry()));
    Vsr::CaptureJobOptions options;
    options.interfaces = interfaces;
    QVERIFY_EXCEPTION_THROWN(domain->startCapture(options), Vsr::VsrError);
    QVERIFY(domain->getCaptures().isEmpty());

    // Wires capture nothing at all.
    Vsr::WireEntryPtr wire = new Vsr::WireEntry;
    // The value that a started switch accepts in capturesAndDumpsReachTheirEntity; a wire refuses
    // it.
    options.interfaces = Korrin::IntList{ -1 };
    QVERIFY_EXCEPTION_THROWN(_host->createEntity(7, wire)->startCapture(options), Vsr::VsrError);

    // A dump that cannot start is a failure, never a job id.
    QVERIFY(domain->startMemoryDump(QStringLiteral("before start")) < 0);
    QVERIFY(domain->getMemoryDumps().isEmpty());
    // Unknown ids give a null proxy, for dumps and captures alike.
    QVERIFY(!domain->getMemoryDumpById(12345));
    QVERIFY(!domain->getCaptureById(12345));
}

void TestLmEntity::capturesAndDumpsReachTheirEntity()
{
    const Vsr::EntityPrx hub = _host->createEntity(7, switchEntry());
    // A second switch built from an equal entry, so that only the entity itself tells the two
    // apart when captures are looked up.
    const Vsr::EntityPrx other = _host->createEntity(7, switchEntry());
    QSharedPointer<Vsr::ProxyEntity> proxy = client(hub);
    QSignalSpy used(proxy.data(), &Vsr::ProxyEntity::interfaceUsed);
    QSignalSpy released(proxy.data(), &Vsr::ProxyEntity::interfaceReleased);
    QSignalSpy deleted(proxy.data(), &Vsr::ProxyEntity::captureJobDelete);
    QVERIFY(defineAndWait(hub));
    QVERIFY(hub->start());
    QTRY_COMPARE_WITH_TIMEOUT(hub->getStatus(), Vsr::STARTED, WaitMs);

    Vsr::CaptureJobOptions options;
    options.interfaces = Korrin::IntList{ -1 };
    const Ice::Int captureId = hub->startCapture(options);
    QTRY_COMPARE_WITH_TIMEOUT(used.size(), 1, WaitMs);
    QCOMPARE(used.first().at(0).toInt(), captureId);
    QCOMPARE(hub->getCaptures(), Korrin::IntList{ captureId });
    const Vsr::CapturePrx capture = hub->getCaptureById(captureId);
    QVERIFY(capture);
    QVERIFY(capture->isRunning());
    // Another entity neither lists nor hands out the capture.
    QVERIFY(other->getCaptures().isEmpty());
    QVERIFY(!other->getCaptureById(captureId));

    // Stopping the entity ends its captures.
    QVERIFY(hub->stop());
    QTRY_COMPARE_WITH_TIMEOUT(released.size(), 1, WaitMs);
    QCOMPARE(released.first().at(0).toInt(), captureId);
    // The stop ends the capture but leaves its object in place: the proxy still answers here, and
    // only remove takes the capture off the list.
    QVERIFY(!capture->isRunning());
    capture->remove();
    QTRY_COMPARE_WITH_TIMEOUT(deleted.size(), 1, WaitMs);
    QVERIFY(hub->getCaptures().isEmpty());

    if (!QemuConsole::isAvailable()) {
        QSKIP("qemu-system-x86_64 is not installed");
    }
    const Vsr::DomainPrx domain = Vsr::DomainPrx::uncheckedCast(_host->createEntity(7, domainEntry()));
    // The dump signals belong to domains, so this proxy is a ProxyDomain and not the ProxyEntity
    // that client makes.
    QSharedPointer<Vsr::ProxyDomain> domainProxy(new Vsr::ProxyDomain(domain, _adapter), deleteQIceObjectProxy);
    QSignalSpy added(domainProxy.data(), &Vsr::ProxyDomain::memoryDumpAdded);
    QVERIFY(defineAndWait(domain));
    QVERIFY(domain->start());
    QTRY_COMPARE_WITH_TIMEOUT(domain->getStatus(), Vsr::STARTED, WaitMs);
    QVERIFY(domain->startMemoryDump(QStringLiteral("after boot")) > 0);
    QTRY_COMPARE_WITH_TIMEOUT(added.size(), 1, WaitMs);
    // The id of the dump is taken from the event rather than from the answer of startMemoryDump,
    // and that is the id under which the domain lists it.
    const Ice::Int dumpId = static_cast<Ice::Int>(added.first().at(0).toLongLong());
    QCOMPARE(domain->getMemoryDumps(), Korrin::IntList{ dumpId });
    QVERIFY(domain->getMemoryDumpById(dumpId));
    // The dump's name must not lead out of a folder. The domain is running at this point, so the
    // name is what gets refused.
    QVERIFY(domain->startMemoryDump(QStringLiteral("../escape")) < 0);
    QVERIFY(domain->stop());
    QTRY_COMPARE_WITH_TIMEOUT(domain->getStatus(), Vsr::STOPPED, WaitMs);
}

void TestLmEntity::factoryBuildsFromEntries()
{
    const Vsr::EntityFactoryPrx factory = _platform->services().entityFactory;
    QVERIFY(factory);
    const Vsr::EntityPrx entity = factory->createEntity(switchEntry());
    QVERIFY(entity);
    QCOMPARE(entity->getEntry()->name, QStringLiteral("core switch"));
    QCOMPARE(_host->entityProxy(entity->getId()), entity);
    QVERIFY(!factory->createEntity(nullptr));
    // Without a catalog there is no entry to build from.
    QVERIFY(!factory->createEntityFromId(502));

    StandInEntries catalog;
    // The platform only borrows this catalog, a local of the test. The last line takes it away
    // again before it goes out of scope.
    _platform->setEntries(&catalog);
    catalog.add(switchEntry());
    Vsr::DomainEntryPtr base = domainEntry();
    base->uuid = QStringLiteral("base-uuid");
    catalog.add(base);
    Vsr::DomainEntryPtr linked = domainEntry();
    linked->id = 503;
    // A linked domain names its base by uuid, not by id. The factory has to find the entry with
    // that uuid in the catalog before it can build this one.
    linked->linkedBaseUuid = QStringLiteral("base-uuid");
    catalog.add(linked);

    const Vsr::EntityPrx fromId = factory->createEntityFromId(502);
    QVERIFY(fromId);
    QCOMPARE(fromId->getEntry()->name, QStringLiteral("core switch"));
    // An id that is not in the catalog gives null, while the entries below that exist but cannot
    // be used raise an error of their own.
    QVERIFY(!factory->createEntityFromId(404));
    QVERIFY(factory->createEntityFromId(503));

    catalog.lockEntry(502, Vsr::ENTITYLOCK);
    QVERIFY_EXCEPTION_THROWN(factory->createEntityFromId(502), Vsr::EntryLockedError);
    // Takes the base out of the catalog directly, so entry 503 now points to a uuid that nothing
    // has.
    catalog.entries.remove(501);
    QVERIFY_EXCEPTION_THROWN(factory->createEntityFromId(503), Vsr::LinkedDomainError);

    // An entity's entry changes reach the catalog.
    Vsr::EntityEntryPtr renamed = fromId->getEntry();
    renamed->name = QStringLiteral("renamed");
    // The entity was built before the lock was set. Entry 502 is still locked here, and the change
    // of the running entity is stored all the same.
    QVERIFY(fromId->updateEntry(renamed));
    QCOMPARE(catalog.entries.value(502)->name, QStringLiteral("renamed"));
    _platform->setEntries(nullptr);
}

// Runs the tests with a QCoreApplication, so no display is needed, yet there is the event loop
// that the proxies' signals rely on.
QTEST_GUILESS_MAIN(TestLmEntity)
#include "tst_lmentity.moc"
